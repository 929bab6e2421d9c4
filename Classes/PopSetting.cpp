/*
 * Binds the buttons of the settings window and shows two sound switches as knob positions. The
 * sound manager holds the live state: a press changes it there, then switchesChanged writes both
 * states to the profile and places the knobs from the same source. inBattle is set before init,
 * because loadRes decides from it whether quit and restart are visible.
 */
#include "PopSetting.h"

#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "UserData.h"

#include "engine/base/Create.h"

PopSetting* PopSetting::create(bool inBattle)
{
    auto* window = new PopSetting();
    window->inBattle = inBattle;
    return engine::finishCreate(window, window->init());
}

bool PopSetting::init()
{
    if (!Layer::init())
        return false;
    initWidgetUI("PopSetting", 1, 0);
    return loadRes() && openPOP(true);
}

bool PopSetting::loadRes()
{
    auto* about = find<engine::ui::Widget>("Btn_about");
    auto* music = find<engine::ui::Widget>("musicBtn");
    auto* sound = find<engine::ui::Widget>("soundBtn");
    auto* quit = find<engine::ui::Widget>("Btn_exit");
    auto* restart = find<engine::ui::Widget>("Btn_about_0");
    musicSwitch = find<engine::Node>("music_switch");
    soundSwitch = find<engine::Node>("sound_switch");
    if (!about || !music || !sound || !quit || !restart || !musicSwitch || !soundSwitch || !bindCloseWin("Btn_close"))
        return false;
    about->setTouchEnabled(true);
    // This button has its own listener because closeWin has to receive each touch phase; the click
    // sound and the about window are added on release only.
    about->addTouchEventListener([this](engine::Ref* button, TouchType type) {
        closeWin(button, type);
        if (type == TouchType::Ended) {
            SoundMgr::getInstance()->playSound(SoundButton);
            PublicPopWin::showAboutWin({});
        }
    });
    bindButton(music, [this] {
        SoundMgr::getInstance()->setMusicOn(inBattle);
        switchesChanged();
    }, false);
    bindButton(sound, [this] {
        SoundMgr::getInstance()->setSoundOn();
        switchesChanged();
    }, false);
    // Both buttons must exist in the layout even outside battle, where they are only hidden, so
    // they can be bound in either case.
    quit->setVisible(inBattle);
    restart->setVisible(inBattle);
    bindButton(quit, [] { PublicPopWin::showExitView(2, {}); });
    bindButton(restart, [] { PublicPopWin::showExitView(3, {}); });
    refreshSwitches();
    return true;
}

void PopSetting::refreshSwitches()
{
    const SoundMgr* sounds = SoundMgr::getInstance();
    musicSwitch->setPositionX(sounds->isMusicOn() ? kSwitchOnX : kSwitchOffX);
    soundSwitch->setPositionX(sounds->isEffectsOn() ? kSwitchOnX : kSwitchOffX);
}

void PopSetting::switchesChanged()
{
    // The states are read back from the manager, not passed in by the buttons, so one method
    // serves both switches.
    const SoundMgr* sounds = SoundMgr::getInstance();
    UserData::getInstance()->setSoundSwitches(sounds->isMusicOn(), sounds->isEffectsOn());
    refreshSwitches();
}
