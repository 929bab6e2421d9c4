/*
 * Builds a campaign map marker in one pass. The factory fills in the fields before setCheck(),
 * which chooses the parts by them and runs only after a successful init(). The fire and the number
 * hang on the picture, while the hand hangs on the marker itself.
 */
#include "CheckPoint.h"

#include "UIGlobal.h"

#include "engine/base/Create.h"
#include "engine/content/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextBMFont.h"

#include <string>

namespace {

constexpr int kPictureZ = 1;
constexpr int kHandZ = 0;
constexpr int kNumberZ = 2;

} // namespace

CheckPoint* CheckPoint::create(bool isCurrent, int sceneId, bool flag)
{
    auto* marker = new CheckPoint();
    marker->isCurrent = isCurrent;
    marker->sceneId = sceneId;
    marker->flag = flag;
    bool ok = marker->init();
    if (ok)
        marker->setCheck();
    return engine::finishCreate(marker, ok);
}

void CheckPoint::setCheck()
{
    setContentSize({kWidth, kHeight});
    setAnchorPoint({0.5f, 0.5f});
    // Without the picture the marker stays an empty 80 by 100 box with no fire, hand or number.
    engine::Sprite* picture = engine::Sprite::create(kPicture);
    if (!picture)
        return;
    picture->setAnchorPoint({0.5f, 0.0f});
    picture->setPosition({kWidth / 2, kPictureY});
    addChild(picture, kPictureZ);
    if (isCurrent) {
        addFire(picture);
        addChild(UIGlobal::createNewAttackTagGuide({kHandX, kHandY}), kHandZ);
    }
    auto* number = engine::ui::TextBMFont::create(std::to_string(sceneId), kNumberFont);
    number->setAnchorPoint({0.5f, 0.5f});
    // The number is a child of the picture, so (40, 80) is measured in the picture's space.
    number->setPosition({kWidth / 2, kHeight / 2 + kNumberRise});
    picture->addChild(number, kNumberZ);
}

void CheckPoint::addFire(engine::Node* picture)
{
    engine::ui::SceneFile fire = engine::ui::LayoutReader::sceneFromFile(kFire);
    if (!fire)
        return;
    fire.root->setPosition({kFireX, kFireY});
    fire.root->setScale(kFireScale);
    picture->addChild(fire.root.get());
    if (fire.timeline) {
        fire.timeline->gotoFrameAndPlay(0, 48, true);
        fire.root->runAction(fire.timeline.get());
    }
}
