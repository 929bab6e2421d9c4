/*
 * Serves package files from the application's assets: it tests for a name, loads a whole file into
 * a string, or hands out a descriptor with a byte range. create() ties the native manager to a
 * global reference on its Java object and keeps the JavaVM, from which the destructor gets a
 * JNIEnv to drop that reference. Each opened asset sits in an AssetHandle, so every return path
 * closes it.
 */
#include "AssetPackageSource.h"

#include "engine/base/Log.h"

#include <android/asset_manager_jni.h>

namespace {

struct AssetCloser {
    void operator()(AAsset* asset) const { AAsset_close(asset); }
};
using AssetHandle = std::unique_ptr<AAsset, AssetCloser>;

} // namespace

std::unique_ptr<AssetPackageSource> AssetPackageSource::create(JNIEnv* env, jobject assets)
{
    JavaVM* vm = nullptr;
    AAssetManager* manager = AAssetManager_fromJava(env, assets);
    if (!manager || env->GetJavaVM(&vm) != JNI_OK) {
        engine::log("AssetPackageSource: not an asset manager");
        return nullptr;
    }
    return std::unique_ptr<AssetPackageSource>(new AssetPackageSource(vm, env->NewGlobalRef(assets), manager));
}

AssetPackageSource::~AssetPackageSource()
{
    JNIEnv* env = nullptr;
    if (_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        env->DeleteGlobalRef(_javaAssets);
}

bool AssetPackageSource::contains(const std::string& name) const
{
    return AssetHandle(AAssetManager_open(_manager, name.c_str(), AASSET_MODE_UNKNOWN)) != nullptr;
}

bool AssetPackageSource::read(const std::string& name, std::string& data) const
{
    AssetHandle asset(AAssetManager_open(_manager, name.c_str(), AASSET_MODE_BUFFER));
    if (!asset)
        return false;
    const off64_t length = AAsset_getLength64(asset.get());
    if (length < 0)
        return false;
    // From here on the caller's string is overwritten, so its content means nothing if the read
    // then fails.
    data.resize(static_cast<std::size_t>(length));
    std::size_t got = 0;
    // AAsset_read may return less than asked, so it is repeated. Zero or a negative count before
    // the full length is a failure; an empty asset skips the loop and succeeds.
    while (got < data.size()) {
        const int n = AAsset_read(asset.get(), data.data() + got, data.size() - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

engine::PackageDescriptor AssetPackageSource::openDescriptor(const std::string& name) const
{
    engine::PackageDescriptor file;
    AssetHandle asset(AAssetManager_open(_manager, name.c_str(), AASSET_MODE_UNKNOWN));
    if (!asset)
        return file;
    off64_t start = 0;
    off64_t length = 0;
    // Only an asset stored uncompressed has a descriptor; the build keeps sounds so (docs/android.md).
    file.fd = AAsset_openFileDescriptor64(asset.get(), &start, &length);
    // The descriptor covers the file that contains the asset, so a reader must begin at this
    // offset and stop after the length. It outlives the asset handle, and the caller has to close
    // it.
    file.offset = static_cast<long>(start);
    file.length = static_cast<long>(length);
    return file;
}
