// The host calls these on its render thread, which is the game's main thread.
#include "GameNatives.h"

#include "IAPJniNatives.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <memory>

namespace {

std::unique_ptr<engine::Application> application;

enum TouchPhase : jint { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

jboolean JNICALL nativeStart(JNIEnv* env, jclass, jstring packageRoot, jstring writablePath, jint width,
                             jint height)
{
    if (application) {
        engine::log("GameNative: already started");
        return JNI_TRUE;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setPackageRoot(javaStringToUtf8(env, packageRoot));
    files->setWritablePath(javaStringToUtf8(env, writablePath));
    engine::Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    application = createGameApplication();
    if (!application->applicationDidFinishLaunching()) {
        engine::log("GameNative: the game did not start");
        application.reset();
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

void JNICALL nativeFrame(JNIEnv*, jclass, jfloat dt)
{
    if (application)
        engine::Director::getInstance()->tick(dt);
}

void JNICALL nativePause(JNIEnv*, jclass)
{
    if (application)
        application->applicationDidEnterBackground();
}

void JNICALL nativeResume(JNIEnv*, jclass)
{
    if (application)
        application->applicationWillEnterForeground();
}

void JNICALL nativeTouch(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y)
{
    if (!application)
        return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 point = director->convertFrameToDesign({x, y});
    switch (phase) {
    case Began: director->handleTouchBegan(id, point); break;
    case Moved: director->handleTouchMoved(id, point); break;
    case Ended: director->handleTouchEnded(id, point); break;
    case Cancelled: director->handleTouchCancelled(id, point); break;
    default: engine::log("GameNative: unknown touch phase %d", static_cast<int>(phase)); break;
    }
}

void JNICALL nativeKey(JNIEnv*, jclass, jint code, jboolean pressed)
{
    if (!application)
        return;
    const auto key = static_cast<engine::EventKeyboard::KeyCode>(code);
    if (pressed)
        engine::Director::getInstance()->handleKeyPressed(key);
    else
        engine::Director::getInstance()->handleKeyReleased(key);
}

void JNICALL nativeStop(JNIEnv*, jclass)
{
    application.reset();
}

} // namespace

bool registerGameNatives(JNIEnv* env, jclass nativeClass)
{
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeStart"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;II)Z"),
         reinterpret_cast<void*>(&nativeStart)},
        {const_cast<char*>("nativeFrame"), const_cast<char*>("(F)V"), reinterpret_cast<void*>(&nativeFrame)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeResume)},
        {const_cast<char*>("nativeTouch"), const_cast<char*>("(IIFF)V"), reinterpret_cast<void*>(&nativeTouch)},
        {const_cast<char*>("nativeKey"), const_cast<char*>("(IZ)V"), reinterpret_cast<void*>(&nativeKey)},
        {const_cast<char*>("nativeStop"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeStop)},
    };
    return env->RegisterNatives(nativeClass, methods, sizeof methods / sizeof methods[0]) == JNI_OK;
}
