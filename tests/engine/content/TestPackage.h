#pragma once

#include "../platform/TempDir.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

/// A throw-away package folder made the engine's package root, in a process state that is fresh
/// before and after each test.
class TestPackage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root().empty()) << "no temporary folder";
        restartProcess();
    }
    void TearDown() override { engine::resetProcess(); }

    /// Everything process-wide starts again, on the same package.
    void restartProcess() const
    {
        engine::resetProcess();
        engine::FileUtils::getInstance()->setPackageRoot(root());
    }

    void writeFile(std::string_view relative, std::string_view content) const { _dir.write(relative, content); }
    void writeImage(std::string_view relative, const engine::Image& image) const
    {
        std::filesystem::path full = std::filesystem::path(root()) / relative;
        std::filesystem::create_directories(full.parent_path());
        ASSERT_TRUE(image.saveToPNG(full.string()));
    }
    /// An opaque image whose texel (x, y) has red x and green y, so any texel can be told apart.
    static engine::Image coordinateImage(int w, int h)
    {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.set(x, y, engine::packPixel(std::uint8_t(x), std::uint8_t(y), 99, 255));
        return image;
    }

    const std::string& root() const { return _dir.path(); }

private:
    TempDir _dir;
};
