/*
 * Builds a two-layer wave icon. The factory stores the boss choice before running init, because
 * init picks both frame names from it, and the flash starts hidden underneath the icon.
 */
#include "WaveFight.h"

#include "engine/base/Create.h"
#include "engine/content/Sprite.h"

WaveFight* WaveFight::create(bool isBoss)
{
    auto* icon = new WaveFight();
    icon->isBoss = isBoss;
    return engine::finishCreate(icon, icon->init());
}

bool WaveFight::init()
{
    if (!ImageView::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    // A missing frame is in the missing-asset report; the track still counts the wave.
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(isBoss ? "wave_boss.png" : "wave_coming.png");
    engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName(isBoss ? "wave_boss_flash.png" : "wave_now_flash.png");
    // An empty sprite stands in for a missing frame, so the sizing and placing below still have
    // something to work on.
    icon = icon ? icon : engine::Sprite::create();
    flash = flash ? flash : engine::Sprite::create();
    setContentSize(icon->getContentSize());
    const engine::Vec2 middle{getContentSize().width / 2, getContentSize().height / 2};
    for (engine::Sprite* sprite : {icon, flash}) {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(middle);
    }
    flash->setVisible(false);
    addChild(flash, 0, kFlashTag);
    addChild(icon, 1, kIconTag);
    return true;
}
