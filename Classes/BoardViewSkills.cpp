/*
 * Handles the three skill buttons and the marker dragged from them onto the board. A press puts a
 * SkillControl on the board's ground layer, moves reposition and arm it, and the release hands
 * over to its starFire. selectedSkill and the marker's tag tie these steps together: each step
 * finds the marker again through them and does nothing when it is missing or busy. Button art and
 * touch state are separate, so buttons can be greyed during a drag and restored afterwards.
 */
#include "BoardView.h"

#include "MapBoard.h"
#include "SkillControl.h"

#include "engine/actions/Actions.h"
#include "engine/content/Sprite.h"
#include "engine/ui/Button.h"

#include <string>

namespace {

// A marker's tag on the ground layer is its skill times this.
constexpr int kSkillTagStep = 11;
constexpr int kMarkerZ = -10;
constexpr float kBannerRise = 50;

std::string skillArt(int skill, bool enabled)
{
    return "skill_" + std::to_string(skill) + (enabled ? ".png" : "no.png");
}

} // namespace

void BoardView::bindSkillButtons()
{
    for (int n = 1; n <= kSkillCount; ++n) {
        engine::ui::Widget* button = skillButton(n);
        // Energy lights them.
        button->setTouchEnabled(false);
        if (auto* art = dynamic_cast<engine::ui::Button*>(button))
            art->loadTextureNormal({skillArt(n, false)});
        // Only the press starts anything here; the drag and the release reach the marker through
        // SkillMapMovePos and releaseSkill. Any event other than a move ends the press scale.
        button->addTouchEventListener([this, button, n](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            using Type = engine::ui::Widget::TouchEventType;
            if (type == Type::Began) {
                button->setScale(kPressScale);
                onTouchSkill(n);
            } else if (type != Type::Moved) {
                button->setScale(1.0f);
            }
        });
        buttons.push_back(button);
    }
}

// Skill 2's marker has tag 22. A missing child, or one of another type, gives null.
SkillControl* BoardView::skillControl(int skill) const
{
    MapBoard* board = MapBoard::getInstance();
    return board ? dynamic_cast<SkillControl*>(board->groundLayer->getChildByTag(skill * kSkillTagStep)) : nullptr;
}

void BoardView::onTouchSkill(int skill)
{
    MapBoard* board = MapBoard::getInstance();
    // The energy is only compared with the cost here, not taken.
    if (battleEnded || pauseCount > 0 || !board || skill < 1 || skill > kSkillCount || skillControl(skill) ||
        board->getEnergy() < SkillControl::energyCost(skill))
        return;
    SkillControl* control = SkillControl::create(skill);
    if (!control)
        return;
    // Set before the buttons are greyed, because setAllSkillVisible skips the selected one.
    selectedSkill = skill;
    setAllSkillVisible(false);
    board->groundLayer->addChild(control, kMarkerZ, skill * kSkillTagStep);
    const engine::ui::Widget* button = skillButton(skill);
    const engine::Size size = button->getContentSize();
    // Needs the marker already added, as it is looked up by tag. At the button's centre the
    // distance is 0, so it starts unarmed.
    SkillMapMovePos(button->convertToWorldSpace({size.width / 2, size.height / 2}));
}

void BoardView::SkillMapMovePos(engine::Vec2 worldPoint)
{
    SkillControl* control = selectedSkill > 0 ? skillControl(selectedSkill) : nullptr;
    MapBoard* board = MapBoard::getInstance();
    if (!control || control->busy || !board)
        return;
    control->setPosition(board->groundLayer->convertToNodeSpace(worldPoint));
    const engine::ui::Widget* button = skillButton(selectedSkill);
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
    // Measured in world space and strictly greater: exactly kArmDistance away is still unarmed,
    // and dragging back disarms the marker again.
    control->setCanFire(worldPoint.distance(centre) > SkillControl::kArmDistance);
}

// The busy test keeps a second release from firing a marker that is already at work. selectedSkill
// stays set until onSkillDone.
void BoardView::releaseSkill(engine::Vec2 worldPoint)
{
    SkillControl* control = selectedSkill > 0 ? skillControl(selectedSkill) : nullptr;
    if (control && !control->busy)
        control->starFire(worldPoint);
}

void BoardView::cancelSkill()
{
    SkillControl* control = selectedSkill > 0 ? skillControl(selectedSkill) : nullptr;
    if (!control || control->busy)
        return;
    // Disarmed first, so that starFire treats the marker as called off even if it was far from its
    // button.
    control->setCanFire(false);
    control->starFire(control->getPosition());
}

void BoardView::onSkillDone(int skill)
{
    // Another skill may have been picked while this one was striking; its selection must survive.
    // Clearing comes before the art is restored, so this skill's own button is included.
    if (selectedSkill == skill)
        selectedSkill = 0;
    setAllSkillVisible(true);
}

void BoardView::RefrshSkill(int skill, bool enabled)
{
    engine::ui::Widget* button = skillButton(skill);
    auto* art = dynamic_cast<engine::ui::Button*>(button);
    // The touch state doubles as the record of the last call, so repeating the same state neither
    // reloads the art nor brings up the banner again.
    if (!art || button->isTouchEnabled() == enabled)
        return;
    button->setTouchEnabled(enabled);
    art->loadTextureNormal({skillArt(skill, enabled)});
    // Spent by the release of its own drag: the button hears no more of that touch to let go of.
    if (!enabled)
        button->setScale(1.0f);
    if (!enabled || !button->isVisible())
        return;
    const std::string name = "skilltextname" + std::to_string(skill) + ".png";
    auto* banner = dynamic_cast<engine::Sprite*>(getChildByTag(kSkillNameTag));
    // A banner still on screen only changes its name and keeps its running fade, so two never
    // overlap.
    if (banner) {
        banner->setSpriteFrame(name);
        return;
    }
    if (!(banner = engine::Sprite::createWithSpriteFrameName(name)))
        return;
    banner->setAnchorPoint({0.5f, 0.5f});
    banner->setPosition(winSize.width / 2,
                        button->getParent()->convertToWorldSpace(button->getPosition()).y + kBannerRise);
    banner->setOpacity(0);
    addChild(banner, 2, kSkillNameTag);
    // Visible for 0.3 + 2.0 + 0.3 = 2.6 s; removing itself frees the tag for the next banner.
    banner->runAction(engine::Sequence::create(engine::FadeIn::create(0.3f), engine::DelayTime::create(2.0f),
                                               engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
}

// Changes art only and leaves touch states alone, which is what lets true restore the right
// buttons. With 1 and 3 enabled and 1 being aimed, false greys 2 and 3, and true brings back 3 but
// not 2.
void BoardView::setAllSkillVisible(bool visible)
{
    for (int n = 1; n <= kSkillCount; ++n) {
        engine::ui::Widget* button = skillButton(n);
        auto* art = dynamic_cast<engine::ui::Button*>(button);
        if (n == selectedSkill || !art)
            continue;
        if (!visible)
            art->loadTextureNormal({skillArt(n, false)});
        else if (button->isTouchEnabled())
            art->loadTextureNormal({skillArt(n, true)});
    }
}
