#pragma once

#include "engine/platform/PackageSource.h"

#include <android/asset_manager.h>
#include <jni.h>

#include <memory>

/// The package as the application's assets: AAssetManager is safe to use from any thread, and each
/// call opens an asset of its own.
class AssetPackageSource final : public engine::PackageSource {
public:
    /// Null, with a log line, when `assets` is not an AssetManager.
    static std::unique_ptr<AssetPackageSource> create(JNIEnv* env, jobject assets);
    ~AssetPackageSource() override;

    bool contains(const std::string& name) const override;
    bool read(const std::string& name, std::string& data) const override;
    engine::PackageDescriptor openDescriptor(const std::string& name) const override;

private:
    AssetPackageSource(JavaVM* vm, jobject javaAssets, AAssetManager* manager)
        : _vm(vm), _javaAssets(javaAssets), _manager(manager)
    {
    }

    JavaVM* _vm;
    /// The native manager is only valid while its Java object lives: a global reference keeps it.
    jobject _javaAssets;
    AAssetManager* _manager;
};
