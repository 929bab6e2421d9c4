#include "PopBottomView.h"

#include "SoundMgr.h"
#include "UserData.h"

#include "engine/base/Create.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Director.h"

#include <string>
#include <vector>

namespace {

constexpr float kSlotScale = 0.88f;
constexpr float kGunIconScale = 0.5f;
constexpr float kGunIconRotation = 45;
constexpr float kSlotStep = 73;
constexpr float kGunSlotX = 55;
constexpr float kFortSlotX = 292;
constexpr float kSlotDrop = 23;
constexpr int kSlotCount = 3;

engine::Sprite* addSprite(engine::Node* parent, engine::Sprite* sprite, engine::Vec2 at, float scale, int z, int tag)
{
    if (!sprite)
        return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite, z, tag);
    return sprite;
}

} // namespace

PopBottomView* PopBottomView::create(std::function<void()> backCallFunc)
{
    auto* bar = new PopBottomView();
    bar->backCallFunc = std::move(backCallFunc);
    return engine::finishCreate(bar, bar->init());
}

bool PopBottomView::init()
{
    if (!BaseUI::init())
        return false;
    initWidgetUI("PopBottomView", 0, 4);
    setContentSize({winSize.width, kHeight});
    setPositionY(getPositionY() + engine::Director::getInstance()->getVisibleOrigin().y);
    return rootNode && loadRes();
}

bool PopBottomView::loadRes()
{
    auto* back = find<engine::ui::Widget>("Btn_back");
    if (!back)
        return false;
    bindButton(back, [this] {
        if (backCallFunc)
            backCallFunc();
    }, true, 1.1f);
    // The upgrade screens are not in the game yet: their button waits, hidden.
    if (auto* upgrade = find<engine::ui::Widget>("Btn_strengthen"))
        upgrade->setVisible(false);
    addSlots();
    return true;
}

void PopBottomView::addSlots()
{
    UserData* profile = UserData::getInstance();
    const std::vector<int> guns = profile->getGunsEquips();
    const std::vector<int> forts = profile->getFortsEquips();
    const float y = kHeight / 2 - kSlotDrop;
    for (int i = 1; i <= kSlotCount; ++i) {
        const auto slot = static_cast<std::size_t>(i - 1);
        engine::Vec2 gunAt{kSlotStep * i + kGunSlotX, y};
        engine::Vec2 fortAt{kSlotStep * i + kFortSlotX, y};
        addSprite(this, engine::Sprite::createWithSpriteFrameName("gunsbg.png"), gunAt, kSlotScale, 9, 13 * i);
        addSprite(this, engine::Sprite::createWithSpriteFrameName("fortsbg.png"), fortAt, kSlotScale, 9, 14 * i);
        if (slot < guns.size() && guns[slot] > 0)
            if (engine::Sprite* icon = addSprite(this, engine::Sprite::create("res/gun_" + std::to_string(guns[slot]) + ".png"),
                                                 gunAt, kGunIconScale, 10, 11 * i))
                icon->setRotation(kGunIconRotation);
        if (slot < forts.size() && forts[slot] > 0)
            addSprite(this, engine::Sprite::create("strengthen/forts_icons_" + std::to_string(forts[slot]) + ".png"),
                      fortAt, kSlotScale, 10, 12 * i);
    }
}
