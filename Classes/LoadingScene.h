#pragma once

#include "BaseUI.h"

#include "engine/events/Event.h"

#include <array>
#include <string>

namespace engine {
class Scene;
class Texture2D;
} // namespace engine

/// The first screen: loads the shared sprite sheets in the background and preloads the sounds, then
/// shows its start button, which leads to the main menu.
class LoadingScene : public BaseUI {
public:
    /// A sheet's image and the stem of its frame list (stem + ".plist").
    struct Sheet {
        const char* image;
        const char* stem;
    };
    static constexpr std::size_t kSheetCount = 15;
    /// Every sheet the game's screens draw from, in the order they are asked for.
    static const std::array<Sheet, kSheetCount>& sheets();
    static constexpr const char* kStartButton = "Btn_starGame";
    /// The loading screen's timeline loops over these frames.
    static constexpr int kTimelineFirstFrame = 0;
    static constexpr int kTimelineLastFrame = 48;
    static constexpr float kPollInterval = 0.01f;
    static constexpr float kFadeSeconds = 0.5f;

    /// A scene (default tag) holding one LoadingScene. Autoreleased.
    static engine::Scene* createScene();
    /// Autoreleased.
    static LoadingScene* create();

    bool init() override;
    bool loadRes() override;
    /// Starts the sheet loads and the sound preloads, and polls for the end.
    void preLoadLogo();
    /// One sheet has loaded (texture null when it could not): its frames go to the frame cache.
    /// The stem "0" only counts.
    void loadingImgCallBack(engine::Texture2D* texture, const std::string& stem);
    void logoUpdate(float elapsed);
    /// Everything is in memory: the start button appears and the menu music starts.
    void onFlashOver();
    /// The start button's release: to the main menu.
    void Btn_startGame();
    void onKeyReleased(engine::EventKeyboard::KeyCode key);

    int getLoadedCount() const { return loadedCount; }

protected:
    LoadingScene() = default;

    /// Asks for one sheet's image in the background; its call-back goes to loadingImgCallBack.
    virtual void requestSheet(const Sheet& sheet);

    int loadedCount = 0;

private:
    engine::ui::Widget* _startButton = nullptr;
};
