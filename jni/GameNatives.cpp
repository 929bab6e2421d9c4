// The host calls these on its game thread, which is the game's main thread.
#include "GameNatives.h"

#include "GameHost.h"
#include "IAPJniNatives.h"

#include "engine/base/Log.h"

#include <iterator>

namespace {

// Copied in by registerGameNatives before the methods are bound; until then its makers are null.
// The natives below share it and the one game object, which outlives each start and stop.
GamePlatform platform;
android_host::GameHost game;

jboolean JNICALL nativeStart(JNIEnv* env, jclass, jobject assets, jstring packageRoot, jstring writablePath)
{
    android_host::GameSetup setup;
    // A non-null asset manager decides where the package comes from, and the packageRoot argument
    // is then ignored; with null, setup.package stays empty and the argument names a folder.
    if (assets) {
        if (!platform.packageFromAssets) {
            engine::log("GameNative: this platform reads no asset manager; give the package's folder");
            return JNI_FALSE;
        }
        setup.package = platform.packageFromAssets(env, assets);
        if (!setup.package) {
            engine::log("GameNative: the application's assets cannot be read");
            return JNI_FALSE;
        }
        setup.packageRoot = platform.assetRoot;
    } else {
        setup.packageRoot = javaStringToUtf8(env, packageRoot);
    }
    setup.writablePath = javaStringToUtf8(env, writablePath);
    // A null Java string converts to an empty one, so a missing path and an empty path both end
    // here, before start() is reached.
    if (setup.writablePath.empty()) {
        engine::log("GameNative: no writable folder given");
        return JNI_FALSE;
    }
    // GameHost::start returns early while a game runs and drops the setup, so a sound output is
    // made only when it will be installed.
    if (platform.audio && !game.started())
        setup.audio = platform.audio();
    setup.hostBridge = platform.hostBridge;
    return game.start(std::move(setup)) ? JNI_TRUE : JNI_FALSE;
}

void JNICALL nativeSurfaceCreated(JNIEnv* env, jclass, jobject surface)
{
    if (!platform.surfaceFromJava) {
        engine::log("GameNative: this platform has no window surfaces");
        return;
    }
    std::unique_ptr<android_host::WindowSurface> window = surface ? platform.surfaceFromJava(env, surface) : nullptr;
    // Catches both a null Java surface and a maker that returned none; the game then keeps the
    // surface it had.
    if (!window) {
        engine::log("GameNative: the surface has no window to draw into");
        return;
    }
    game.surfaceCreated(std::move(window));
}

void JNICALL nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height) { game.surfaceChanged(width, height); }
void JNICALL nativeSurfaceDestroyed(JNIEnv*, jclass) { game.surfaceDestroyed(); }
void JNICALL nativeFrame(JNIEnv*, jclass, jfloat seconds) { game.frame(seconds); }
void JNICALL nativePause(JNIEnv*, jclass) { game.pause(); }
void JNICALL nativeResume(JNIEnv*, jclass) { game.resume(); }
void JNICALL nativeTouch(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) { game.touch(phase, id, x, y); }
void JNICALL nativeKey(JNIEnv*, jclass, jint code, jboolean pressed) { game.key(code, pressed == JNI_TRUE); }
void JNICALL nativeStop(JNIEnv*, jclass) { game.stop(); }

JNINativeMethod method(const char* name, const char* signature, void* function)
{
    // Some jni.h headers declare these fields as plain char*, hence the casts.
    return {const_cast<char*>(name), const_cast<char*>(signature), function};
}

} // namespace

bool registerGameNatives(JNIEnv* env, jclass nativeClass, const GamePlatform& gamePlatform)
{
    platform = gamePlatform;
    // The casts to void* hide the parameter types, so each signature must be kept in step with its
    // function by hand: (IIFF)V is two ints and two floats returning nothing, as nativeTouch takes
    // phase, id, x and y.
    const JNINativeMethod methods[] = {
        method("nativeStart", "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;)Z",
               reinterpret_cast<void*>(&nativeStart)),
        method("nativeSurfaceCreated", "(Ljava/lang/Object;)V", reinterpret_cast<void*>(&nativeSurfaceCreated)),
        method("nativeSurfaceChanged", "(II)V", reinterpret_cast<void*>(&nativeSurfaceChanged)),
        method("nativeSurfaceDestroyed", "()V", reinterpret_cast<void*>(&nativeSurfaceDestroyed)),
        method("nativeFrame", "(F)V", reinterpret_cast<void*>(&nativeFrame)),
        method("nativePause", "()V", reinterpret_cast<void*>(&nativePause)),
        method("nativeResume", "()V", reinterpret_cast<void*>(&nativeResume)),
        method("nativeTouch", "(IIFF)V", reinterpret_cast<void*>(&nativeTouch)),
        method("nativeKey", "(IZ)V", reinterpret_cast<void*>(&nativeKey)),
        method("nativeStop", "()V", reinterpret_cast<void*>(&nativeStop)),
    };
    // A name or signature that the Java class does not declare as native makes this fail with a
    // pending NoSuchMethodError, and the caller gets false.
    return env->RegisterNatives(nativeClass, methods, static_cast<jint>(std::size(methods))) == JNI_OK;
}
