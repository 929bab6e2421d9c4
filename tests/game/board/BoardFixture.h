/*
 * Builds a throwaway package folder and registers sprite frames before a test, then tears both
 * down. SetUp resets the process-wide objects first, fills the folder, and then points the file
 * utilities at it, so the singletons a board reaches belong to this test. TearDown resets again
 * before deleting the folder.
 */
#pragma once

// A board test's surroundings: a fresh director and audio engine, a package folder with small pictures
// for everything the board shows, and the sprite frames it looks up.

#include "../FortLayoutFile.h"
#include "../GameProcessReset.h"

#include "MapBoard.h"
#include "SoundMgr.h"
#include "Sys.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace testboard {

inline const char* const kFrames[] = {"wall.png", "fence1.png", "fence2.png", "fence3.png", "grid_0.png", "grid_1.png"};
// Written by saveToPNG whatever the extension, so the .jpg entries hold PNG data.
inline const char* const kFiles[] = {"res/gun_base.png", "res/block_1.png", "res/block_7.png", "res/cover_1.png",
                                     "res/cover_2.png", "res/cover_3.png", "main/choosebg1.jpg", "main/choosebg2.jpg", "main/choosebg3.jpg"};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGameProcess();
        // Process id plus test name keeps parallel runs and different tests out of each other's
        // folders.
        _root = std::filesystem::temp_directory_path() /
                ("ironhold-board-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers must go: the recursive copy below has no overwrite option and would fail on an
        // existing file.
        std::filesystem::remove_all(_root);
        for (const char* file : kFiles) {
            std::filesystem::create_directories((_root / file).parent_path());
            ASSERT_TRUE(engine::Image(4, 4, engine::packPixel(90, 90, 90, 255)).saveToPNG((_root / file).string()));
        }
        // Forts read their records and their art layout from the package.
        const std::filesystem::path assets = std::filesystem::path(IRONHOLD_SOURCE_DIR) / "assets";
        std::filesystem::copy(assets / "data", _root / "data", std::filesystem::copy_options::recursive);
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(copyFortLayout(_root));
        std::filesystem::create_directories(_root / "writable");
        engine::FileUtils::getInstance()->setPackageRoot(_root.string());
        engine::FileUtils::getInstance()->setWritablePath((_root / "writable").string());
        // One 8x8 texture backs the whole set of frames; tests tell them apart by frame object,
        // not by pixels.
        engine::Texture2D* texture = engine::Texture2D::create(engine::Image(8, 8, engine::packPixel(1, 2, 3, 255)));
        for (const char* name : kFrames)
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 8, 8}), name);
    }

    void TearDown() override
    {
        resetGameProcess();
        std::filesystem::remove_all(_root);
    }

    static engine::SpriteFrame* frame(const char* name)
    {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }

    std::filesystem::path _root;
};

} // namespace testboard
