/*
 * Fills the process with state through a real launch and direct calls to the caches, hooks and
 * globals, resets it once, and checks that nothing of it remains. The checks after the reset come
 * in two groups. The first looks for live objects and leftover hooks; the second sets the folders
 * up again and shows that the caches, profile and sound manager start afresh. The fixture supplies
 * a temporary folder with a profile directory and a font that the test can delete.
 */
#include "../GameProcessReset.h"

#include "AppDelegate.h"
#include "BattleTrace.h"
#include "Channel.h"
#include "Enemys.h"
#include "HostBridge.h"
#include "JniUtil.h"
#include "SoundMgr.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/content/Animation.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/LabelBMFont.h"
#include "engine/content/LabelTTF.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Relative to the extra search folder, where SetUp puts a copy of a system font under this name.
constexpr const char* kProbeFont = "fonts/ResetProbe.ttf";

// Ignores each call; the test only needs its address, to tell whether the bridge is still
// installed.
class SilentHost final : public HostBridge {
public:
    void callStatic(const HostCall&) override {}
};

class ProcessResetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing package is
        // reported once and clearly.
        ASSERT_TRUE(fs::exists(fs::path(IRONHOLD_PACKAGE_DIR) / "guns.plist")) << "build the package first";
        std::string pattern = (fs::temp_directory_path() / "ironhold-reset-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "data");
        fs::create_directories(root / "extra" / "fonts");
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / "extra" / kProbeFont);
        // The reset must come before startProcess, because it also clears the package root that
        // startProcess sets.
        resetGameProcess();
        startProcess();
    }
    void TearDown() override
    {
        resetGameProcess();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        fs::remove_all(root, ec);
    }

    /// The package, a profile folder and a folder of extra files, as a host sets them up.
    void startProcess() const
    {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setPackageRoot(IRONHOLD_PACKAGE_DIR);
        files->setWritablePath((root / "data").string());
        files->addSearchPath((root / "extra").string(), true);
    }

    fs::path root;
    // host and listener are registered by address. As fixture members they outlive the test body
    // and the reset in TearDown, so the pointers stay valid even if the test stops early.
    SilentHost host;
    BattleTrace::Listener listener;
};

// Everything a launched game and a test may touch, then one reset: afterwards no engine object is alive,
// no process-wide object is left, and every cache and hook is as a fresh process has it.
TEST_F(ProcessResetTest, LeavesNothingAliveAndEverySingletonFresh)
{
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    for (int frame = 0; frame < 30; ++frame)
        director->tick(1.0f / 60);
    // Changes the gold in memory only as far as this test goes; the last checks expect the saved
    // 100 again.
    UserData::getInstance()->addGold(77);
    SoundMgr::getInstance()->setMusicOn(false);
    engine::AudioEngine::getInstance()->setMusicVolume(0.25f);
    // These loads are asserted so that the empty lookups at the end prove the caches were cleared,
    // not that loading never worked.
    ASSERT_NE(engine::TextureCache::getInstance()->addImage("guns.png"), nullptr);
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("guns.plist"));
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::createWithSpriteFrames({}, 0.1f), "probe");
    ASSERT_NE(engine::LabelBMFont::create("12", "num/num__1.fnt"), nullptr);
    ASSERT_NE(engine::LabelTTF::create("probe", kProbeFont, 12), nullptr);
    engine::MissingAssets::record("image", "nowhere.png");
    engine::Clock::setFixed(1000);
    Channel::send(ChannelDataType::GoldGrant, 5);
    BattleTrace::setListener(&listener);
    JniUtil::setHostBridge(&host);
    Enemys::setFactory([](int) -> Enemy* { return nullptr; });
    UIGlobal::againGame = true;
    UIGlobal::versionName = "9.9";
    UIGlobal::lastPressReturnTime = 12;
    // Without this the empty list expected after the reset could pass with nothing ever created.
    ASSERT_FALSE(engine::liveProcessObjects().empty());

    // With the file gone, a label can be made later only from font data that survived the reset.
    fs::remove(root / "extra" / kProbeFont);
    resetGameProcess();

    // The live counts are read first, because the getInstance calls further down create singletons
    // again.
    EXPECT_EQ(engine::Ref::liveCount(), 0u) << "engine objects left alive";
    EXPECT_TRUE(engine::liveProcessObjects().empty()) << ::testing::PrintToString(engine::liveProcessObjects());
    EXPECT_EQ(engine::Director::existingInstance(), nullptr);
    EXPECT_EQ(g_pSoundShareMgr, nullptr);
    EXPECT_TRUE(engine::MissingAssets::entries().empty());
    EXPECT_FALSE(engine::Clock::isFixed());
    EXPECT_EQ(Channel::recv(), nullptr);
    EXPECT_EQ(BattleTrace::listener(), nullptr);
    EXPECT_NE(JniUtil::getHostBridge(), &host);
    // setFactory tells what it replaced, so a false result means the factory set above was already
    // gone.
    EXPECT_FALSE(Enemys::setFactory(nullptr)) << "no factory replaced";
    EXPECT_EQ(UIGlobal::mainView, nullptr);
    EXPECT_EQ(UIGlobal::boardView, nullptr);
    EXPECT_EQ(UIGlobal::strengthenView, nullptr);
    EXPECT_FALSE(UIGlobal::againGame);
    EXPECT_EQ(UIGlobal::versionName, "");
    EXPECT_EQ(UIGlobal::lastPressReturnTime, 0);
    EXPECT_EQ(engine::FileUtils::getInstance()->getPackageRoot(), "");
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getMusicVolume(), 1.0f);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->recording()->calls().empty());

    // Made again on first use, from what the next start gives them.
    startProcess();
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("gun_1.png"), nullptr);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("probe"), nullptr);
    // The key is the full path, which resolves only because startProcess has set the package root
    // again.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(
                  engine::FileUtils::getInstance()->fullPathForFilename("guns.png")),
              nullptr);
    EXPECT_EQ(engine::LabelTTF::create("probe", kProbeFont, 12), nullptr) << "the font was read again, and is gone";
    EXPECT_EQ(UserData::getInstance()->getGold(), 100) << "the profile as last saved";
    EXPECT_TRUE(SoundMgr::getInstance()->isMusicOn());
}

} // namespace
