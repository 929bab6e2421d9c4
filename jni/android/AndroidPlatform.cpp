/*
 * Fills a GamePlatform with three functions that each build an Android implementation when called
 * and pass its ownership to the caller; nothing is opened before that.
 */
#include "AndroidPlatform.h"

#include "AssetPackageSource.h"
#include "NativeWindowSurface.h"
#include "OpenSlSoundDevice.h"
#include "PlayerAudioBackend.h"

GamePlatform androidPlatform()
{
    GamePlatform platform;
    platform.packageFromAssets = [](JNIEnv* env, jobject assets) -> std::unique_ptr<engine::PackageSource> {
        return AssetPackageSource::create(env, assets);
    };
    platform.surfaceFromJava = [](JNIEnv* env, jobject surface) -> std::unique_ptr<android_host::WindowSurface> {
        return NativeWindowSurface::create(env, surface);
    };
    platform.audio = []() -> std::unique_ptr<engine::AudioBackend> {
        std::unique_ptr<OpenSlSoundDevice> device = OpenSlSoundDevice::create();
        // Checked here because PlayerAudioBackend uses its device without a null test.
        if (!device)
            return nullptr;
        return std::make_unique<android_host::PlayerAudioBackend>(std::move(device));
    };
    return platform;
}
