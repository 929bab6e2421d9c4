#pragma once

// A battle board for the fort and shot tests: a throw-away package with the shipped tables and fort
// layout (fort records can be replaced per test), small pictures for every frame forts and shots
// show, a running battle scene (tag 2) around a board on an empty map, and enemies placed by hand.

#include "../FortLayoutFile.h"
#include "../GameProcessReset.h"

#include "Enemy.h"
#include "Fort.h"
#include "MapBoard.h"
#include "MapGrid.h"
#include "SoundMgr.h"
#include "Sys.h"
#include "SysMap.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/SpriteFrame.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fort_test {

namespace fs = std::filesystem;

/// An enemy that stands where it is put. Id 38 needs no data file; the test sets what matters.
class StillEnemy : public Enemy {
public:
    static StillEnemy* create(int hp, int radius, bool soldier)
    {
        auto* enemy = new StillEnemy();
        if (!enemy->init()) {
            enemy->release();
            return nullptr;
        }
        enemy->hp = enemy->maxHp = hp;
        enemy->radius = radius;
        enemy->ownDeath = soldier;
        enemy->kind = kOrdinary;
        enemy->baseSpeed = enemy->speed = 100;
        enemy->autorelease();
        return enemy;
    }

    void restartMove() override {}
    void remove() override
    {
        Enemy::remove();
        if (onRemove)
            onRemove();
    }
    /// The cell under the enemy, so covers hide it.
    MapGrid* getGrid() override
    {
        MapBoard* board = MapBoard::getInstance();
        return board ? board->getGridByCoord(getPosition()) : nullptr;
    }

    /// Runs after the death, like a transport dropping its load onto the board.
    std::function<void()> onRemove;

private:
    StillEnemy() : Enemy(38) {}
};

struct FortRecord {
    int freq = 60;
    int atk1 = 10;
    int atk2 = 20;
    int atk3 = 30;
    int raduis = 100;
    int xplRaduis = 0;
    int cost1 = 100;
    int cost2 = 150;
    int cost3 = 200;
};

/// Barrel pictures are 30 x 60, bases 75 x 75, the laser's beam 10 x 100.
constexpr float kBarrelWidth = 30;
constexpr float kBarrelHeight = 60;

class FortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _root = fs::temp_directory_path() /
                ("ironhold-fort-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root);
        const fs::path assets = fs::path(IRONHOLD_SOURCE_DIR) / "assets";
        fs::copy(assets / "data", _root / "data", fs::copy_options::recursive);
        ASSERT_TRUE(copyFortLayout(_root));
        fs::create_directories(_root / "writable");
        ASSERT_TRUE(engine::Image(4, 4, engine::packPixel(200, 200, 0, 255)).saveToPNG((_root / "res/fort_1_fire.png").string()));
        restartProcess();
    }

    void TearDown() override
    {
        _scene.reset();
        resetGameProcess();
        fs::remove_all(_root);
    }

    /// Everything process-wide starts again on the test's package, with the test's frames loaded.
    virtual void restartProcess() const
    {
        resetGameProcess();
        engine::FileUtils::getInstance()->setPackageRoot(_root.string());
        engine::FileUtils::getInstance()->setWritablePath((_root / "writable").string());
        addFrames();
    }

    static void addFrames()
    {
        engine::Texture2D* texture = engine::Texture2D::create(engine::Image(128, 128, engine::packPixel(9, 9, 9, 255)));
        auto addFrame = [texture](const std::string& name, float width, float height) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture, {0, 0, width, height}), name);
        };
        addFrame("grid_0.png", 75, 75);
        addFrame("grid_1.png", 75, 75);
        for (int type = 1; type <= Sys::kFortCount; ++type) {
            for (int level = 1; level <= 3; ++level) {
                const std::string suffix = std::to_string(type) + "_" + std::to_string(level) + ".png";
                addFrame("fort_" + suffix, kBarrelWidth, kBarrelHeight);
                addFrame("fort_base_" + suffix, 75, 75);
            }
        }
        for (const char* name : {"bullet_1_hit_1.png", "bullet_1_hit_2.png", "effect_die_xpl_1.png", "effect_die_xpl_2.png",
                                 "fort_2_fire.png", "fort_4_fire.png", "fort_5_hit.png", "fort_5_fire_1.png",
                                 "fort_8_d1.png", "fort_8_d2.png", "fort_8_3_part.png", "ta_sj1.png", "gun_bullet_1.png",
                                 "bullet_3.png", "bullet_7.png", "bullet_9_1.png", "bullet_9_2.png", "bullet_9_3.png",
                                 "fort_hit_7_1.png"})
            addFrame(name, 10, 10);
        addFrame("fort_5_effect_1.png", 10, 100);
    }

    static engine::SpriteFrame* frame(const std::string& name)
    {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }

    /// Replaces the record of a fort type; takes effect when the tables load next.
    void writeFortRecord(int typeId, const FortRecord& r) const
    {
        const engine::ValueMap values{{"freq", r.freq},         {"atk1", r.atk1},   {"atk2", r.atk2},
                                      {"atk3", r.atk3},         {"raduis", r.raduis}, {"xplRaduis", r.xplRaduis},
                                      {"cost1", r.cost1},       {"cost2", r.cost2}, {"cost3", r.cost3},
                                      {"bugcost", 1000},        {"unlockStar", 0}};
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(
            values, (_root / "data" / ("fort_" + std::to_string(typeId) + ".xml")).string()));
        restartProcess();
    }

    /// A board on an empty map, in the running battle scene.
    MapBoard* startBattle()
    {
        MapBoard* board = MapBoard::createWithMap(SysMap::create(), 1, 1, 1, 1, {1, 0, 0}, {});
        _scene = engine::Scene::create();
        _scene->setTag(2);
        _scene->addChild(board);
        engine::Director::getInstance()->runWithScene(_scene.get());
        engine::Director::getInstance()->tick(0);
        return board;
    }

    /// Builds a fort of `typeId` on the cell, which is made buildable first.
    static Fort* buildFort(int cell, int typeId)
    {
        MapGrid* grid = MapBoard::getInstance()->getGridByIndex(cell);
        grid->setBuildable(true);
        EXPECT_TRUE(grid->setFort(typeId)) << "cell " << cell;
        return grid->getFort();
    }

    /// An enemy standing at a board point, appended to the board's list.
    static StillEnemy* addEnemy(engine::Vec2 at, int hp = 1000, int radius = 20, bool soldier = false)
    {
        MapBoard* board = MapBoard::getInstance();
        StillEnemy* enemy = StillEnemy::create(hp, radius, soldier);
        enemy->setPosition(at);
        board->groundLayer->addChild(enemy);
        board->enemies.pushBack(enemy);
        return enemy;
    }

    static void run(float seconds, float step = 0.01f)
    {
        for (float t = 0; t < seconds - step / 2; t += step)
            engine::Director::getInstance()->tick(step);
    }

    /// How often the sound of a type has been played.
    static int soundCount(int soundType)
    {
        const std::string file = SoundMgr::fileOf(soundType);
        const auto& calls = engine::AudioEngine::getInstance()->recording()->calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind("playEffect", 0) == 0 && call.find(file) != std::string::npos;
        }));
    }

    fs::path _root;
    engine::RefPtr<engine::Scene> _scene;
};

} // namespace fort_test
