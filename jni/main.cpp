// The library's entry point on Android: the host's System.loadLibrary lands here.
#include "GameNatives.h"
#include "IAPJniNatives.h"
#include "JniHostBridge.h"

#include "JniUtil.h"

#include "engine/base/Log.h"

#include <memory>
#include <string>

#ifdef __ANDROID__
#include "android/AndroidPlatform.h"

#include <android/log.h>
#endif

namespace {

std::unique_ptr<JniHostBridge> hostBridge;

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
#ifdef __ANDROID__
    // A phone has no standard error to read; the game's log goes to logcat.
    engine::setLogSink([](std::string_view line) {
        __android_log_print(ANDROID_LOG_INFO, "ironhold", "%s", std::string(line).c_str());
    });
#endif
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    hostBridge = std::make_unique<JniHostBridge>(vm, JniUtil::kClassPath);
    JniUtil::setHostBridge(hostBridge.get());
    // Without the bridge class the game still runs; it only cannot hear the version name.
    if (jclass bridgeClass = env->FindClass(JniUtil::kClassPath)) {
        if (!registerIAPJniNatives(env, bridgeClass))
            engine::log("jni: cannot register the natives of %s", JniUtil::kClassPath);
        env->DeleteLocalRef(bridgeClass);
    } else {
        env->ExceptionClear();
        engine::log("jni: %s not found, version name unavailable", JniUtil::kClassPath);
    }
#ifdef __ANDROID__
    GamePlatform platform = androidPlatform();
#else
    // The JDK build, for tests: the package is a folder and there is no window.
    GamePlatform platform;
#endif
    platform.hostBridge = hostBridge.get();
    jclass nativeClass = env->FindClass(kGameNativeClassPath);
    if (!nativeClass || !registerGameNatives(env, nativeClass, platform)) {
        env->ExceptionClear();
        engine::log("jni: cannot bind the natives of %s", kGameNativeClassPath);
        return JNI_ERR;
    }
    env->DeleteLocalRef(nativeClass);
    return JNI_VERSION_1_6;
}
