/*
 * Runs the start-up loading and leads on to the main menu. Setting up finds and hides the start
 * button, then requests the sheets and polls a counter that their call-backs raise. Once all have
 * reported, the music starts and the button appears, or the menu opens at once if there is no
 * button. The counter is the only link between the loads and the poll.
 */
#include "LoadingScene.h"

#include "MainView.h"
#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "UserData.h"
#include "UIGlobal.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/content/TransitionFade.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TimelineAction.h"

namespace {

constexpr const char* kLogoUpdateKey = "logoUpdate";
/// Shown while the sheets load; it makes way for the start button.
constexpr const char* kLoadingCaption = "loading";
constexpr const char* kUnnamedStem = "0";

} // namespace

const std::array<LoadingScene::Sheet, LoadingScene::kSheetCount>& LoadingScene::sheets()
{
    static const std::array<Sheet, kSheetCount> table = {{
        {"res/effect_die_xpl.png", "res/effect_die_xpl"},
        {"fight/fight2.png", "fight/fight2"},
        {"fight/fight1.png", "fight/fight1"},
        {"fight/slowDown.png", "fight/slowDown"},
        {"main/main1.png", "main/main1"},
        {"main/main2.png", "main/main2"},
        {"pop/poptext1.png", "pop/poptext1"},
        {"pop/popwin1.png", "pop/popwin1"},
        {"res/guns1.png", "res/guns1"},
        {"res/fort_2.png", "res/fort_2"},
        {"res/towers1.png", "res/towers1"},
        {"res/enemys1.png", "res/enemys1"},
        {"strengthen/strengpng1.png", "strengthen/strengpng1"},
        {"strengthen/uncomp1.png", "strengthen/uncomp1"},
        {"pop/kaisi.png", "pop/kaisi"},
    }};
    return table;
}

engine::Scene* LoadingScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    LoadingScene* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create()
{
    auto* layer = new LoadingScene();
    return engine::finishCreate(layer, layer->init());
}

bool LoadingScene::init()
{
    if (!BaseUI::init())
        return false;
    // The layout must be in place before loadRes, which looks up the button and timeline in it.
    initWidgetUI("Loading", 1, 1);
    // Without its layout the screen still loads everything and then moves on by itself.
    if (!loadRes())
        engine::log("LoadingScene: no \"%s\" in the layout; the main menu follows the loading", kStartButton);
    preLoadLogo();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) { onKeyReleased(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

bool LoadingScene::loadRes()
{
    if (engine::ui::TimelineAction* timeline = getTimeline()) {
        timeline->gotoFrameAndPlay(kTimelineFirstFrame, kTimelineLastFrame, true);
        runAction(timeline);
    }
    _startButton = find<engine::ui::Widget>(kStartButton);
    if (!_startButton)
        return false;
    // Hidden until the loading is over, so that the player cannot enter the menu before the sheets
    // are in.
    _startButton->setVisible(false);
    bindButton(_startButton, [this] { Btn_startGame(); });
    return true;
}

void LoadingScene::preLoadLogo()
{
    // Reset before the first request; done later, it could wipe out sheets that had already
    // reported.
    loadedCount = 0;
    const UserData* profile = UserData::getInstance();
    // The player's sound switches are restored first, ahead of the preloads and of the music that
    // onFlashOver starts.
    SoundMgr::getInstance()->restoreSwitches(profile->isMusicOn(), profile->isEffectsOn());
    SoundMgr::getInstance()->preloadBgMusic();
    SoundMgr::getInstance()->preloadEffect();
    // An override of requestSheet must still bring each sheet to loadingImgCallBack once, or the
    // poll below never ends.
    for (const Sheet& sheet : sheets())
        requestSheet(sheet);
    schedule([this](float elapsed) { logoUpdate(elapsed); }, kLogoUpdateKey, kPollInterval);
}

void LoadingScene::requestSheet(const Sheet& sheet)
{
    // The screen stays alive until its last sheet has reported, even if it is replaced first.
    engine::RefPtr<LoadingScene> self(this);
    // The call-back may run long after this returns, so it carries its own copy of the stem.
    std::string stem = sheet.stem;
    engine::TextureCache::getInstance()->addImageAsync(
        sheet.image, [self, stem](engine::Texture2D* texture) { self->loadingImgCallBack(texture, stem); });
}

void LoadingScene::loadingImgCallBack(engine::Texture2D* texture, const std::string& stem)
{
    // The stem "res/guns1" reads "res/guns1.plist" and ties its frames to the loaded texture.
    // Without a texture there is nothing to cut frames from.
    if (stem != kUnnamedStem && texture)
        (void)engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(stem + ".plist", texture);
    // Failed sheets count as well; otherwise one missing image would keep the player on this
    // screen for good.
    ++loadedCount;
}

void LoadingScene::logoUpdate(float)
{
    // With 14 of the 15 sheets reported the poll goes on; the 15th lets it pass.
    if (loadedCount < static_cast<int>(kSheetCount))
        return;
    // Stopped before moving on, so onFlashOver runs once. A poll left running would restart the
    // music every 0.01 s and, without a button, change the scene again and again.
    unschedule(kLogoUpdateKey);
    onFlashOver();
}

void LoadingScene::onFlashOver()
{
    // The caption is optional: a layout without it changes nothing else.
    if (engine::Node* caption = getWidgetByNameUI(kLoadingCaption))
        caption->setVisible(false);
    SoundMgr::getInstance()->playBgMusic(MusicMain);
    if (_startButton)
        _startButton->setVisible(true);
    else
        Btn_startGame();
}

void LoadingScene::Btn_startGame()
{
    PublicPopWin::clearOpenWins();
    engine::Scene* menu = MainView::scene(false, 0);
    // If the menu cannot be built, this screen stays, and a visible start button can be pressed
    // again.
    if (!menu)
        return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, menu));
}

void LoadingScene::onKeyReleased(engine::EventKeyboard::KeyCode key)
{
    // Acts on release, and at any stage of the loading, since the listener is added during set-up.
    // The Menu key is only logged.
    if (key == engine::EventKeyboard::KeyCode::Back)
        UIGlobal::onPressReturn();
    else if (key == engine::EventKeyboard::KeyCode::Menu)
        engine::log("KEY_MENU");
}
