/*
 * Runs the game's JNI code against a JVM created inside the test process and checks the traffic
 * both ways. Outgoing calls go through JniUtil and a JniHostBridge to a Java test class that
 * records them as text, and takeCalls reads that text back. Incoming calls enter through natives
 * registered on Java classes; they either queue a version string for ChannelMsgDispatcher or drive
 * a whole game. The game tests build on the same fixture, put fakes in place of the asset manager
 * and the window, and work in a temporary folder. The JVM outlives each test, while the game's
 * process state is reset before and after.
 */
#include "Channel.h"
#include "ChannelMsgDispatcher.h"
#include "GameHost.h"
#include "GameNatives.h"
#include "IAPJniNatives.h"
#include "JniHostBridge.h"
#include "JniUtil.h"
#include "Sys.h"
#include "UIGlobal.h"

#include "../android/FakeWindowSurface.h"
#include "../android/FolderPackageSource.h"
#include "../game/profile/ProfileFixture.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <iterator>
#include <string>
#include <thread>

namespace {

// Tail of the log line expected when a Java class or method can't be found. It is kept as raw
// bytes, so the comparison is byte for byte whatever encoding the source file is read in.
constexpr const char* kMissing = "\xba\xaf\xca\xfd\xb2\xbb\xb4\xe6\xd4\xda";

// One JVM per process is all the invocation API allows, so every test shares it.
class JvmTest : public testing::Test {
protected:
    // GoogleTest runs this once per suite, and GameNativeTest inherits it, so the check on vm
    // keeps the second suite from creating another JVM.
    static void SetUpTestSuite()
    {
        if (vm)
            return;
        std::string classPath = std::string("-Djava.class.path=") + IRONHOLD_JNI_CLASS_DIR;
        // -Xrs keeps the JVM's hands off the process's signals; no attach listener thread is wanted here.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr}};
        // With ignoreUnrecognized off, an option the JVM does not know makes creation fail here
        // instead of being dropped silently.
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* created = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args), JNI_OK);
        env = created;
    }

    // Reading the recorded calls also empties the record, so the call to takeCalls throws away
    // whatever an earlier test left behind.
    void SetUp() override
    {
        ASSERT_NE(vm, nullptr);
        resetGameProcess();
        takeCalls();
    }

    void TearDown() override { resetGameProcess(); }

    // Gives a local reference that the caller must delete. The test thread never returns to Java,
    // so no Java frame ends to release such references by itself.
    static jclass bridgeClass()
    {
        jclass found = env->FindClass(JniUtil::kClassPath);
        EXPECT_NE(found, nullptr) << "IAPJni test class not on the class path";
        return found;
    }

    // Returns the calls recorded since the last read, each as "name(args);" in order of arrival.
    // The tests that compare one call at a time depend on the record starting empty again after
    // each read.
    static std::string takeCalls()
    {
        jclass cls = bridgeClass();
        jmethodID take = env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, take));
        std::string result = javaStringToUtf8(env, text);
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
        return result;
    }

    /// Java strings are UTF-16; null stands for a null reference.
    static void reportVersionFromHost(const std::u16string* text16)
    {
        // Natives are registered before the Java method runs, because that method calls back into
        // them. The callers look at the log and the queue as soon as this returns, so the Java
        // side has to be done by then.
        jclass cls = bridgeClass();
        ASSERT_TRUE(registerIAPJniNatives(env, cls));
        jmethodID report = env->GetStaticMethodID(cls, "reportVersionFromHostThread", "(Ljava/lang/String;)V");
        // NewString takes UTF-16 units and their count, so a surrogate pair passes through whole
        // and counts as two. The cast only renames the type: char16_t and jchar are both 16-bit
        // units.
        jstring text = text16 ? env->NewString(reinterpret_cast<const jchar*>(text16->data()),
                                               static_cast<jsize>(text16->size()))
                              : nullptr;
        env->CallStaticVoidMethod(cls, report, text);
        ASSERT_FALSE(env->ExceptionCheck());
        if (text)
            env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
    }

    // Set once and kept for the rest of the process. Other threads may use vm, but env belongs to
    // the thread that created the JVM and must not be used from another.
    static inline JavaVM* vm = nullptr;
    static inline JNIEnv* env = nullptr;
};

TEST_F(JvmTest, EachOutgoingCallArrivesWithItsArguments)
{
    // JniUtil gets the address of this local, so the calls that go through it are made while the
    // test body is still running.
    JniHostBridge bridge(vm, JniUtil::kClassPath);
    JniUtil::setHostBridge(&bridge);

    struct Case {
        void (*call)();
        const char* expected;
    };
    // 5000000000 does not fit 32 bits; cut to an int it would arrive as 705032704. The last case
    // shows that the two sides may use different names: showDialog arrives as showQuitDialog.
    const Case cases[] = {
        {[] { JniUtil::vibrate(500); }, "vibrate(500);"},
        {[] { JniUtil::vibrate(5000000000LL); }, "vibrate(5000000000);"}, // a real long, not an int
        {[] { JniUtil::startLevel(23); }, "startLevel(23);"},
        {[] { JniUtil::finishLevel(11, 1); }, "finishLevel(11,1);"},
        {[] { JniUtil::finishLevel(108, 0); }, "finishLevel(108,0);"},
        {[] { JniUtil::payGold(30, 70, 5); }, "payGold(30,70,5);"},
        {[] { JniUtil::payGold(0, 0, 2); }, "payGold(0,0,2);"},
        {[] { JniUtil::showDialog(); }, "showQuitDialog();"},
    };
    // The record is read after every call, so a call that arrives twice or late shows up under its
    // own case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        c.call();
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(takeCalls(), c.expected);
    }
}

TEST_F(JvmTest, CallsFromAThreadTheBridgeAttachesReachTheHostClass)
{
    JniHostBridge bridge(vm, JniUtil::kClassPath);
    JniUtil::setHostBridge(&bridge);
    // The new thread starts out unknown to the JVM and uses only JniUtil, never env, so attaching
    // it is left to the bridge.
    std::thread native([] {
        JniUtil::startLevel(31);
        JniUtil::payGold(10, 90, 4);
        vm->DetachCurrentThread(); // a thread must leave the JVM before it ends
    });
    // Joining first guarantees that both calls are recorded before this thread reads them.
    native.join();
    EXPECT_EQ(takeCalls(), "startLevel(31);payGold(10,90,4);");
}

TEST_F(JvmTest, MissingClassWritesOneLineAndTheGameGoesOn)
{
    JniHostBridge bridge(vm, "org/ironhold/NoSuchBridge");
    JniUtil::setHostBridge(&bridge);
    // The tag is the last part of the logged path. vibrate and showDialog share the tag callJni,
    // while the other three log their own names.
    struct Case {
        void (*call)();
        const char* tag;
    };
    const Case cases[] = {
        {[] { JniUtil::vibrate(500); }, "callJni"},
        {[] { JniUtil::showDialog(); }, "callJni"},
        {[] { JniUtil::startLevel(11); }, "startLevel"},
        {[] { JniUtil::finishLevel(11, 0); }, "finishLevel"},
        {[] { JniUtil::payGold(1, 2, 3); }, "payGold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new capture for each case makes the count of one line apply to that call alone.
        engine::LogCapture log;
        c.call();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], std::string("jni->org/ironhold/NoSuchBridge/") + c.tag + kMissing);
        EXPECT_FALSE(env->ExceptionCheck()) << "a pending exception would break the next JNI call";
    }
    // The real bridge still works afterwards.
    JniHostBridge real(vm, JniUtil::kClassPath);
    JniUtil::setHostBridge(&real);
    JniUtil::startLevel(12);
    EXPECT_EQ(takeCalls(), "startLevel(12);");
}

// Here the class is found and the method lookup fails. That lookup leaves a NoSuchMethodError
// pending, so the last check holds only if the bridge clears it.
TEST_F(JvmTest, MissingMethodWritesTheSameLine)
{
    // java.lang.Object has none of the bridge's methods.
    JniHostBridge bridge(vm, "java/lang/Object");
    JniUtil::setHostBridge(&bridge);
    engine::LogCapture log;
    JniUtil::payGold(5, 95, 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], std::string("jni->java/lang/Object/payGold") + kMissing);
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JvmTest, VersionFromTheHostThreadIsHandledOnTheNextDispatcherTick)
{
    // versionName is static and could still hold a value from elsewhere, which would spoil the
    // check that nothing has changed before the dispatcher runs.
    UIGlobal::versionName.clear();
    // Non-ASCII, and a character outside the BMP, which Java holds as a surrogate pair.
    const std::u16string version16 = u"2.3.1-\u6d4b\u8bd5\U0001F680";
    // The same text in standard UTF-8, where the last character takes four bytes. JNI's own
    // modified UTF-8 would encode its two surrogates separately, in six bytes, and would not
    // match.
    const std::string version = "2.3.1-\xe6\xb5\x8b\xe8\xaf\x95\xf0\x9f\x9a\x80";
    engine::LogCapture log;
    reportVersionFromHost(&version16);
    EXPECT_TRUE(log.contains(std::string("versionName:") + version));
    // Only queued so far: the main thread has not touched the interface state.
    EXPECT_EQ(UIGlobal::versionName, "");

    engine::RefPtr<ChannelMsgDispatcher> dispatcher = engine::adopt(new ChannelMsgDispatcher());
    // One tick has to take the message off the queue and store the version; the null from recv
    // afterwards shows that nothing is left.
    dispatcher->loop(0.1f);
    EXPECT_EQ(UIGlobal::versionName, version);
    EXPECT_TRUE(log.contains(std::string("UIGlobal::versionName:") + version));
    EXPECT_EQ(Channel::recv(), nullptr);
}

TEST_F(JvmTest, EmptyOrNullVersionQueuesNothing)
{
    const std::u16string empty;
    // The cast gives both list elements the same pointer type; with a bare nullptr the type of the
    // list could not be deduced.
    for (const std::u16string* version : {&empty, static_cast<const std::u16string*>(nullptr)}) {
        engine::LogCapture log;
        reportVersionFromHost(version);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(Channel::recv(), nullptr);
    }
}

} // namespace

namespace {

// What the fake platform made, for the tests to look at.
FakeWindowSurface::Record window;
// The platform's lambdas capture nothing, so what they need or report lives in these variables.
// GameNativeTest::SetUp sets them again for each test.
std::filesystem::path assetFolder;
int assetManagersSeen = 0;

// Both hooks ignore the Java object they are given, so a plain java.lang.Object can stand for an
// asset manager or a surface. Packages come from assetFolder, and surfaces note their use in
// window.
GamePlatform fakePlatform()
{
    GamePlatform platform;
    platform.packageFromAssets = [](JNIEnv*, jobject) -> std::unique_ptr<engine::PackageSource> {
        ++assetManagersSeen;
        return std::make_unique<FolderPackageSource>(assetFolder);
    };
    platform.surfaceFromJava = [](JNIEnv*, jobject) -> std::unique_ptr<android_host::WindowSurface> {
        return std::make_unique<FakeWindowSurface>(window, android_host::WindowFormat::Rgba8888, 0);
    };
    return platform;
}

// Gives each test its own folder, package and freshly registered natives, but leaves starting the
// game to the test.
class GameNativeTest : public JvmTest {
protected:
    void SetUp() override
    {
        JvmTest::SetUp();
        // mkdtemp writes the folder's final name over the six X's, so it needs a string it may
        // change; root is taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "ironhold-jni-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        profile_test::writeGameData(root / "package");
        assetFolder = root / "package";
        assetManagersSeen = 0;
        window = {};
        nativeClass = env->FindClass(kGameNativeClassPath);
        ASSERT_NE(nativeClass, nullptr);
        ASSERT_TRUE(registerGameNatives(env, nativeClass, fakePlatform()));
    }

    // The game is stopped while its folder still exists, because stopping saves into it. Some
    // tests have already stopped the game or never started it, so nativeStop must also cope with
    // having nothing to stop.
    void TearDown() override
    {
        callStatic("nativeStop", "()V");
        env->DeleteLocalRef(nativeClass);
        resetGameProcess();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        JvmTest::TearDown();
    }

    template <class... Args>
    void callStatic(const char* name, const char* signature, Args... args)
    {
        // The arguments travel as C varargs, where the compiler can't compare them with the
        // signature. Callers therefore spell out the JNI types: "(IIFF)V" needs two jint and two
        // jfloat, in that order.
        jmethodID method = env->GetStaticMethodID(nativeClass, name, signature);
        ASSERT_NE(method, nullptr) << name;
        env->CallStaticVoidMethod(nativeClass, method, args...);
        ASSERT_FALSE(env->ExceptionCheck()) << name;
    }

    /// Starts with the package folder, or with `assets` standing for the application's asset manager.
    bool start(jobject assets = nullptr)
    {
        jmethodID method = env->GetStaticMethodID(nativeClass, "nativeStart",
                                                  "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;)Z");
        // Only one source is given: with an asset manager the folder path is null, and without one
        // the path is set.
        jstring package = assets ? nullptr : env->NewStringUTF((root / "package").c_str());
        jstring data = env->NewStringUTF((root / "data").c_str());
        jboolean started = env->CallStaticBooleanMethod(nativeClass, method, assets, package, data);
        if (package)
            env->DeleteLocalRef(package);
        env->DeleteLocalRef(data);
        return started == JNI_TRUE;
    }

    // Reads the saved file rather than UserData, so it shows what was written and not what is in
    // memory.
    int goldOnDisk() const
    {
        return engine::valueAt(engine::FileUtils::getInstance()->getValueMapFromFile((root / "data" / "user.xml").string()),
                               "gold")
            .asInt();
    }

    std::filesystem::path root;
    jclass nativeClass = nullptr;
};

TEST_F(GameNativeTest, TheHostStartsTheGameDrivesItsFramesAndItsLifeCycle)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "user.xml"));
    EXPECT_TRUE(start()) << "a second start keeps the running game";

    jclass objectClass = env->FindClass("java/lang/Object");
    // AllocObject makes the object without running a constructor, which is enough for something
    // that is only passed along.
    jobject surface = env->AllocObject(objectClass);
    callStatic("nativeSurfaceCreated", "(Ljava/lang/Object;)V", surface);
    callStatic("nativeSurfaceChanged", "(II)V", jint{1080}, jint{1920});
    // The height is held at 1136 and the width follows the screen's shape: 1136 * 1080 / 1920 =
    // 639.
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize(), engine::Size(639, 1136));

    // The grant waits in the queue until frames run; 105 is the starting 100 plus these 5.
    Channel::send(ChannelDataType::GoldGrant, 5);
    callStatic("nativeFrame", "(F)V", jfloat{0.1f});
    callStatic("nativeFrame", "(F)V", jfloat{0.1f});
    EXPECT_EQ(UserData::getInstance()->getGold(), 105);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);

    callStatic("nativeTouch", "(IIFF)V", jint{0}, jint{1}, jfloat{540}, jfloat{960});
    callStatic("nativeTouch", "(IIFF)V", jint{2}, jint{1}, jfloat{540}, jfloat{960});
    callStatic("nativeTouch", "(IIFF)V", jint{9}, jint{1}, jfloat{0}, jfloat{0});
    callStatic("nativeKey", "(IZ)V", jint{6}, jboolean{JNI_FALSE});
    // Two frames were driven, so two posts also shows that touches and keys do not draw by
    // themselves.
    EXPECT_EQ(window.posts, 2) << "each frame reaches the surface";
    callStatic("nativeSurfaceDestroyed", "()V");
    callStatic("nativeFrame", "(F)V", jfloat{0.1f});
    // The frame after the surface is gone must not lock the window again, so the count stays at 2.
    EXPECT_EQ(window.locks, 2);
    env->DeleteLocalRef(surface);
    env->DeleteLocalRef(objectClass);

    callStatic("nativePause", "()V");
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(goldOnDisk(), 105);
    callStatic("nativeResume", "()V");
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());

    // One more gold tells the save at stop from the one at pause: the file held 105 then and must
    // hold 106 now.
    UserData::getInstance()->addGold(1);
    callStatic("nativeStop", "()V");
    EXPECT_EQ(goldOnDisk(), 106) << "stopping destroys the application, which saves";
}

TEST_F(GameNativeTest, TheAssetManagerGivesThePackageAndAPlatformWithoutOneRefusesIt)
{
    jclass objectClass = env->FindClass("java/lang/Object");
    jobject assets = env->AllocObject(objectClass);
    ASSERT_TRUE(start(assets));
    EXPECT_EQ(assetManagersSeen, 1);
    EXPECT_EQ(engine::FileUtils::getInstance()->getPackageRoot(), "/android_asset/");
    EXPECT_NE(Sys::getInstance()->getGunById(1), nullptr) << "the tables came through the assets";
    // The game has to be stopped before the next part, since starting while one is running keeps
    // it and reports success.
    callStatic("nativeStop", "()V");
    resetGameProcess();

    // Registering again replaces the platform with one whose hooks are both empty.
    ASSERT_TRUE(registerGameNatives(env, nativeClass, GamePlatform{}));
    engine::LogCapture log;
    EXPECT_FALSE(start(assets));
    EXPECT_TRUE(log.contains("GameNative: this platform reads no asset manager; give the package's folder"));
    callStatic("nativeSurfaceCreated", "(Ljava/lang/Object;)V", assets);
    EXPECT_TRUE(log.contains("GameNative: this platform has no window surfaces"));
    env->DeleteLocalRef(assets);
    env->DeleteLocalRef(objectClass);
}

// These numbers are written once in Java and once in C++, and only this test ties them together.
// Changing one side means changing the other.
TEST_F(GameNativeTest, TheJavaSidesCodesAreTheGames)
{
    auto code = [&](const char* name) {
        return env->GetStaticIntField(nativeClass, env->GetStaticFieldID(nativeClass, name, "I"));
    };
    using Phase = android_host::GameHost::TouchPhase;
    EXPECT_EQ(code("KEY_BACK"), static_cast<int>(engine::EventKeyboard::KeyCode::Back));
    EXPECT_EQ(code("TOUCH_BEGAN"), static_cast<int>(Phase::Began));
    EXPECT_EQ(code("TOUCH_MOVED"), static_cast<int>(Phase::Moved));
    EXPECT_EQ(code("TOUCH_ENDED"), static_cast<int>(Phase::Ended));
    EXPECT_EQ(code("TOUCH_CANCELLED"), static_cast<int>(Phase::Cancelled));
}

TEST_F(GameNativeTest, CallsBeforeTheStartAreIgnored)
{
    callStatic("nativeFrame", "(F)V", jfloat{0.1f});
    callStatic("nativePause", "()V");
    callStatic("nativeKey", "(IZ)V", jint{6}, jboolean{JNI_TRUE});
    // The save file appears on starting, so its absence shows that none of these calls started a
    // game.
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "user.xml"));
}

} // namespace
