// The art's sizes fit the points the game places on it: muzzles, rotors and boss parts must land on
// the picture, not beside it.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessState.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class ArtGeometry : public testing::Test {
protected:
    void SetUp() override
    {
        engine::resetProcess();
        engine::FileUtils::getInstance()->setPackageRoot(std::string(IRONHOLD_PACKAGE_DIR) + "/");
        for (const char* sheet : {"res/towers1.plist", "res/enemys1.plist", "res/enemy_1.plist", "res/enemy_12.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }
    void TearDown() override { engine::resetProcess(); }

    /// Size of a frame, or of an image file when the name has a folder.
    static engine::Size sizeOf(const std::string& name)
    {
        if (name.find('/') != std::string::npos) {
            engine::Texture2D* t = engine::TextureCache::getInstance()->addImage(name);
            return t ? engine::Size(float(t->getPixelsWide()), float(t->getPixelsHigh())) : engine::Size();
        }
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
        return f ? f->getOriginalSize() : engine::Size();
    }
};

struct PointOnArt {
    const char* art;
    float x; ///< in the art's own space: origin bottom-left, y up
    float y;
};

TEST_F(ArtGeometry, PointsTheGamePlacesLieOnTheirArt)
{
    const PointOnArt points[] = {
        {"fort_5_1.png", 37.5f, 85},  // laser lens
        {"fort_5_3.png", 37.5f, 85},
        {"res/gun_1.png", 64, 1},     // the right-hand of the three muzzles
        {"res/gun_1.png", 23, 1},
        {"enemy_12.png", 60, 70},     // copter rotors
        {"enemy_14.png", 60, 70},
        {"enemy_1.png", 41, 6},       // soldier's muzzle flash
        {"enemy_3.png", 51, 26},
    };
    for (const PointOnArt& p : points) {
        engine::Size size = sizeOf(p.art);
        EXPECT_GT(size.width, p.x) << p.art;
        EXPECT_GT(size.height, p.y) << p.art;
    }
    // The flash of fort 1 rises from 37 below the barrel's top.
    for (int level = 1; level <= 3; ++level)
        EXPECT_GE(sizeOf("fort_1_" + std::to_string(level) + ".png").height, 37) << level;
}

TEST_F(ArtGeometry, TheLaserGunsBeamSegmentsJoinAndTheDemonstrationsOneIsSeen)
{
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/guns1.plist"));
    const engine::Size segment = sizeOf("gun_bullet_7.png");
    // The battle's segments stand at -904, -300, 304 and 908 below and above the gun's foot.
    EXPECT_GE(segment.height, 604) << "no gap between one segment and the next";
    // The demonstration's one segment starts at -300 and shows through a window from 145 up.
    EXPECT_GT(-300 + segment.height, 145 + 100) << "well into the window";
    EXPECT_LE(segment.width, 24) << "a beam, not a wall";
}

TEST_F(ArtGeometry, CopterBodiesAreCentredOnTheirRotor)
{
    for (const char* art : {"enemy_12.png", "enemy_13.png", "enemy_14.png", "enemy_12_u_1.png", "enemy_12_r_1.png"}) {
        engine::Size size = sizeOf(art);
        EXPECT_EQ(size.width, 120) << art;
        EXPECT_EQ(size.height, 140) << art;
    }
}

struct BossReach {
    const char* body;
    float partX; ///< the farthest part from the centre, by axis
    float partY;
};

TEST_F(ArtGeometry, BossBodiesCoverEveryPartAndMostOfTheBoard)
{
    const BossReach bosses[] = {
        {"res/enemy_21.png", 88, 130}, {"res/enemy_22.png", 171, 45},  {"res/enemy_23.png", 142, 118},
        {"res/enemy_24.png", 221, 101}, {"res/enemy_25.png", 144, 186},
    };
    for (const BossReach& b : bosses) {
        engine::Size size = sizeOf(b.body);
        EXPECT_GT(size.width / 2, b.partX) << b.body;
        EXPECT_GT(size.height / 2, b.partY) << b.body;
        EXPECT_GE(size.width, 300) << b.body << " is small beside a 600-point board";
        std::string shadow = std::string(b.body).replace(std::string(b.body).size() - 4, 4, "_yz.png");
        EXPECT_EQ(sizeOf(shadow).width, size.width) << shadow;
        EXPECT_EQ(sizeOf(shadow).height, size.height) << shadow;
    }
}

TEST_F(ArtGeometry, EveryFacingOfAnEnemyHasTheSameFrames)
{
    // Turning changes the frame set mid-walk, so the sets must match in count and size.
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int resId : {1, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19}) {
        ASSERT_TRUE(cache->addSpriteFramesWithFile("res/enemy_" + std::to_string(resId) + ".plist")) << resId;
        int counts[4] = {};
        const char letters[] = {'u', 'r', 'd', 'l'};
        for (int i = 0; i < 4; ++i) {
            std::string prefix = "enemy_" + std::to_string(resId) + "_" + letters[i] + "_";
            while (cache->findSpriteFrame(prefix + std::to_string(counts[i] + 1) + ".png"))
                ++counts[i];
            EXPECT_EQ(sizeOf(prefix + "1.png").width, sizeOf("enemy_" + std::to_string(resId) + ".png").width)
                << prefix;
        }
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(counts[i], counts[0]) << "enemy " << resId << " facing " << letters[i];
    }
}

} // namespace
