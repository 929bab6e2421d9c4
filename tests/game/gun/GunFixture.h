#pragma once

// A battle board for the gun tests: the fort and shot surroundings plus gun pictures of 88 x 100
// points, the frames the guns and their shots show, and gun records that a test may replace.

#include "../fort/FortFixture.h"

#include "Gun.h"

#include <string>

namespace gun_test {

namespace fs = std::filesystem;

/// Every gun picture is this size, so muzzle points are known.
constexpr float kGunWidth = 88;
constexpr float kGunHeight = 100;
/// Where the board places the gun, and the point it turns about.
const engine::Vec2 kGunPosition{296, 161};

struct GunRecord {
    int freq = 60;
    int atk1 = 10;
    int atk2 = 20;
    int atk3 = 30;
    int atk4 = 40;
    int atk5 = 50;
    int xplRaduis = 0;
};

class GunTest : public fort_test::FortTest {
protected:
    void SetUp() override
    {
        FortTest::SetUp();
        for (int id = 1; id <= 6; ++id)
            ASSERT_TRUE(engine::Image(static_cast<int>(kGunWidth), static_cast<int>(kGunHeight),
                                      engine::packPixel(120, 120, 120, 255))
                            .saveToPNG((_root / "res" / ("gun_" + std::to_string(id) + ".png")).string()));
        const engine::Image base(4, 4, engine::packPixel(60, 60, 60, 255));
        ASSERT_TRUE(base.saveToPNG((_root / "res/gun_base.png").string()));
    }

    void restartProcess() const override
    {
        FortTest::restartProcess();
        addGunFrames(true);
    }

    /// The frames of the gun shots; the particle gun's charge only with `charge`.
    static void addGunFrames(bool charge)
    {
        engine::Texture2D* texture = engine::Texture2D::create(engine::Image(16, 16, engine::packPixel(5, 5, 5, 255)));
        auto add = [texture](const std::string& name) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture, {0, 0, 10, 10}), name);
        };
        for (const char* name : {"gun_bullet_4.png", "gun_bullet_5_1.png", "gun_bullet_7.png", "gun_bullet_8.png",
                                 "gun_7_fire.png"})
            add(name);
        if (charge)
            for (int i = 1; i <= 4; ++i)
                add("gun_effect_8_" + std::to_string(i) + ".png");
    }

    /// Replaces the record of a gun; takes effect when the tables or a gun read it next.
    void writeGunRecord(int id, const GunRecord& r) const
    {
        const engine::ValueMap values{{"freq", r.freq},   {"atk1", r.atk1},   {"atk2", r.atk2},
                                      {"atk3", r.atk3},   {"atk4", r.atk4},   {"atk5", r.atk5},
                                      {"xplRaduis", r.xplRaduis}, {"unlockStar", 0}, {"cost1", 0},
                                      {"cost2", 1},       {"cost3", 2},       {"cost4", 3},
                                      {"cost5", 4}};
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(
            values, (_root / "data" / ("gun_" + std::to_string(id) + ".xml")).string()));
        restartProcess();
    }

    /// A board in the running battle scene with the guns in its slots, not yet started.
    MapBoard* startBattleWith(const std::vector<int>& gunSlots)
    {
        MapBoard* board = MapBoard::createWithMap(SysMap::create(), 1, 1, 1, 1, gunSlots, {});
        _scene = engine::Scene::create();
        _scene->setTag(2);
        _scene->addChild(board);
        engine::Director::getInstance()->runWithScene(_scene.get());
        engine::Director::getInstance()->tick(0);
        return board;
    }

    /// Sets the player's level of a gun (levels only rise).
    static void raiseGunLevel(int id, int level)
    {
        UserData* user = UserData::getInstance();
        while (user->getGunLevel(id) < level)
            user->addGuns(id, false);
    }

    /// How many shots of type T the board holds.
    template <class T>
    static std::vector<T*> shotsOf()
    {
        std::vector<T*> found;
        for (BulletBase* shot : MapBoard::getInstance()->bullets)
            if (auto* t = dynamic_cast<T*>(shot))
                found.push_back(t);
        return found;
    }
};

} // namespace gun_test
