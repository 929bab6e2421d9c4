#pragma once

// A small battle for the enemy and clock tests: a throw-away package with compact data tables, a
// writable folder for the profile, and a running battle scene (tag 2) with the HUD over a board made
// from a map written here. Enemies come from TestEnemy, one per id.

#include "TestEnemy.h"

#include "../FortLayoutFile.h"
#include "../GameProcessReset.h"

#include "AppDelegate.h"
#include "BoardView.h"
#include "Enemys.h"
#include "MapBoard.h"
#include "PublicPopWin.h"
#include "SoundMgr.h"
#include "Sys.h"
#include "SysMap.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/SpriteFrame.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace battle_test {

namespace fs = std::filesystem;

struct EnemyRecord {
    int id;
    int hp;
    int freq;
    int atk;
    int raduis;
    int atkRaduis;
    int speed;
    int gold;
};

/// 1 a plain walker, 2 dies of one hit, 3 shoots the gun from anywhere, 4 rich, 13 heavy, 15 the scout.
inline const std::vector<EnemyRecord>& enemyRecords()
{
    static const std::vector<EnemyRecord> records = {
        {1, 100, 60, 10, 30, 0, 75, 10},   {2, 1, 60, 10, 30, 0, 75, 25},   {3, 100, 600, 10, 30, 5000, 750, 0},
        {4, 100, 60, 10, 30, 0, 75, 100}, {13, 1400, 60, 10, 30, 0, 75, 10}, {15, 1, 60, 10, 30, 0, 75, 50},
    };
    return records;
}

/// Achievements 1 and 2 count kills of enemy 2 (2 and then 4 kills); every other one is out of reach.
inline engine::ValueMap cupRecord(int id)
{
    if (id <= 2)
        return {{"type", 2}, {"kills", 2 * id}, {"award", 100}};
    return {{"type", 30}, {"kills", 1000000}, {"award", 100}};
}

struct Team {
    int wave;
    int delay;
    int lane;
    std::vector<int> ids;
};

/// Map file words: enemy level, 80 walkable cells, then the teams.
inline std::vector<std::uint8_t> mapBytes(int enemyLevel, const std::vector<Team>& teams)
{
    std::vector<std::int32_t> words{enemyLevel};
    words.insert(words.end(), SysMap::kGridCount, 1);
    for (const Team& team : teams) {
        words.insert(words.end(), {team.wave, team.delay, team.lane});
        for (int k = 0; k < 10; ++k)
            words.push_back(k < static_cast<int>(team.ids.size()) ? team.ids[static_cast<std::size_t>(k)] : 0);
    }
    std::vector<std::uint8_t> bytes;
    for (std::int32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(word) >> shift));
    return bytes;
}

inline SysMap* makeMap(int mapId, int enemyLevel, const std::vector<Team>& teams)
{
    const std::vector<std::uint8_t> bytes = mapBytes(enemyLevel, teams);
    return SysMap::createWithData(mapId, bytes.data(), bytes.size());
}

class BattleTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ironhold-battle-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        writeData(root / "package" / "data");
        fs::create_directories(root / "user");
        // Forts read where their parts sit from the shipped layout file.
        ASSERT_TRUE(copyFortLayout(root / "package"));
        // The windows a battle opens read their layouts from the package.
        fs::copy(fs::path(IRONHOLD_SOURCE_DIR) / "assets" / "layouts", root / "package", fs::copy_options::recursive);
        restartProcess();
    }

    void TearDown() override
    {
        resetGameProcess();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    /// Everything process-wide starts again on the test's package and profile folder, with the test's
    /// enemies; the profile loads anew on first use.
    void restartProcess() const
    {
        resetGameProcess();
        engine::FileUtils::getInstance()->setPackageRoot((root / "package").string());
        engine::FileUtils::getInstance()->setWritablePath((root / "user").string());
        const engine::Size design = AppDelegate::kDesignSize;
        engine::Director::getInstance()->setDesignResolutionSize(design.width, design.height,
                                                                 engine::ResolutionPolicy::NoBorder);
        Enemys::setFactory([](int id) -> Enemy* {
            if (id == 38)
                return TestEnemy::create(id, Enemy::kSupply);
            const auto& records = enemyRecords();
            const bool known =
                std::any_of(records.begin(), records.end(), [id](const EnemyRecord& r) { return r.id == id; });
            return known ? TestEnemy::create(id) : nullptr;
        });
    }

    static void writePlist(const fs::path& path, const engine::ValueMap& map)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << engine::writePlist(engine::Value(map));
    }

    static engine::ValueMap levels(engine::ValueMap map, int count)
    {
        for (int i = 1; i <= count; ++i) {
            map["atk" + std::to_string(i)] = 10 * i;
            map["cost" + std::to_string(i)] = 100 * i;
        }
        return map;
    }

    static void writeData(const fs::path& data)
    {
        for (int id = 1; id <= Sys::kGunCount; ++id)
            writePlist(data / ("gun_" + std::to_string(id) + ".xml"),
                       levels({{"freq", 60}, {"unlockStar", 0}, {"xplRaduis", 0}}, 5));
        for (int id = 1; id <= Sys::kFortCount; ++id)
            writePlist(data / ("fort_" + std::to_string(id) + ".xml"),
                       levels({{"freq", 60}, {"raduis", 150}, {"xplRaduis", 0}, {"bugcost", 0}, {"unlockStar", 0}}, 3));
        for (int id = 1; id <= 3; ++id)
            writePlist(data / ("skill_" + std::to_string(id) + ".xml"),
                       levels({{"needEnergy", 50}, {"xplRaduis", 0}}, 5));
        for (int id = 1; id <= Sys::kCupCount; ++id)
            writePlist(data / ("achieve" + std::to_string(id) + ".xml"), cupRecord(id));
        for (const EnemyRecord& e : enemyRecords())
            writePlist(data / ("enemy_" + std::to_string(e.id) + ".xml"),
                       {{"hp", e.hp}, {"freq", e.freq}, {"atk", e.atk}, {"raduis", e.raduis},
                        {"atkRaduis", e.atkRaduis}, {"speed", e.speed}, {"gold", e.gold}});
    }

    /// Runs a battle scene on the map and lets it enter; `sceneTag` other than 2 makes it an ordinary
    /// scene (as the upgrade screens are).
    MapBoard* openBattle(const std::vector<Team>& teams, int scene = 1, int stage = 1, int difficulty = 1,
                         int enemyLevel = 1, int sceneTag = BoardView::kSceneTag)
    {
        UserData::getInstance();
        SoundMgr::getInstance();
        engine::Scene* battle = engine::Scene::create();
        battle->setTag(sceneTag);
        BoardView* view = BoardView::create(scene, stage, difficulty);
        EXPECT_NE(view, nullptr);
        // The tests start the board themselves, not after the HUD's countdown.
        view->unschedule(BoardView::kCountdownKey);
        battle->addChild(view, 2);
        MapBoard* board = MapBoard::createWithMap(makeMap(scene * 10 + stage, enemyLevel, teams), scene, stage,
                                                  difficulty, 1, {1, 0, 0}, {1, 2, 0, 0});
        board->setPosition(20, -75);
        battle->addChild(board, 0);
        director()->runWithScene(battle);
        director()->tick(0);
        return board;
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static BoardView* hud() { return UIGlobal::boardView; }
    /// The top open window if it is a `Window`, else null.
    template <class Window>
    static Window* topWindow()
    {
        return PublicPopWin::openWins.empty() ? nullptr : dynamic_cast<Window*>(PublicPopWin::openWins.back());
    }
    static MapBoard* board() { return MapBoard::getInstance(); }

    /// Advances the battle by whole clock ticks of 0.1 s.
    static void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            director()->tick(0.1f);
    }

    /// Ticks until `done` holds, at most `limit`; returns how many ran.
    template <class Predicate>
    static int ticksUntil(Predicate done, int limit = 200)
    {
        int n = 0;
        while (!done() && n < limit) {
            ticks(1);
            ++n;
        }
        return n;
    }

    /// Puts frames "<prefix>1.png" .. "<prefix><count>.png" of a small white picture into the cache.
    static void addFrames(const std::string& prefix, int count)
    {
        engine::Texture2D* texture = engine::Texture2D::create(engine::Image(4, 4, 0xffffffffu));
        for (int i = 1; i <= count; ++i)
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, 4, 4)), prefix + std::to_string(i) + ".png");
    }

    /// A small white picture file in the package.
    void addImageFile(const std::string& name) const
    {
        const fs::path path = root / "package" / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(engine::Image(4, 4, 0xffffffffu).saveToPNG(path.string()));
    }

    /// The board's enemies that have not died.
    static std::vector<Enemy*> liveEnemies()
    {
        std::vector<Enemy*> live;
        for (Enemy* enemy : board()->enemies)
            if (!enemy->isDead)
                live.push_back(enemy);
        return live;
    }

    static void killAll()
    {
        for (Enemy* enemy : liveEnemies())
            enemy->hurt(enemy->hp);
    }

    static std::vector<std::string> audioCalls(std::string_view kind)
    {
        std::vector<std::string> found;
        for (const std::string& call : engine::AudioEngine::getInstance()->recording()->calls())
            if (call.rfind(std::string(kind) + " ", 0) == 0)
                found.push_back(call);
        return found;
    }

    fs::path root;
};

} // namespace battle_test
