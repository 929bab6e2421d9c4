#pragma once

#include "WindowSurface.h"

#include "engine/audio/AudioBackend.h"
#include "engine/platform/PackageSource.h"

#include <jni.h>

#include <memory>

class HostBridge;

/// The host activity's class whose native methods drive the game (start, surface, frames, life cycle,
/// input).
inline constexpr const char* kGameNativeClassPath = "org/ironhold/GameNative";

/// What only the platform can make from the Java side's objects. A null maker means the platform has
/// none: the package must then be a folder, a surface is refused with a log line, and nothing is heard.
struct GamePlatform {
    /// The package read through the application's asset manager (a Java AssetManager).
    std::unique_ptr<engine::PackageSource> (*packageFromAssets)(JNIEnv* env, jobject assets) = nullptr;
    /// Where full paths of the assets' files start; a root that names no folder of the device.
    const char* assetRoot = "/android_asset/";
    /// The window of a Java Surface.
    std::unique_ptr<android_host::WindowSurface> (*surfaceFromJava)(JNIEnv* env, jobject surface) = nullptr;
    /// The device's sound output; null when there is none.
    std::unique_ptr<engine::AudioBackend> (*audio)() = nullptr;
    /// The bridge to the host's IAPJni class, installed at each start. Not owned.
    HostBridge* hostBridge = nullptr;
};

/// Binds nativeStart, nativeSurfaceCreated, nativeSurfaceChanged, nativeSurfaceDestroyed, nativeFrame,
/// nativePause, nativeResume, nativeTouch, nativeKey and nativeStop, with what `platform` makes.
bool registerGameNatives(JNIEnv* env, jclass nativeClass, const GamePlatform& platform);
