/*
 * Checks which pictures enemies show: body and shadow, muzzle flashes and the fall of a killed
 * soldier. Tiny stand-alone frames are put into the sprite frame cache under the names the enemies
 * look up, and the tests then ask the sprites which frame they display. The frames have to be
 * registered before an enemy is made, because its body is expected to show its picture straight
 * after creation. Several ids share the pictures of another number, so the tables keep id and
 * resId apart.
 */
#include "KindsFixture.h"

#include "engine/content/SpriteFrameCache.h"

#include <string>

namespace kinds_test {
namespace {

class ArtTest : public KindsTest {
protected:
    static engine::SpriteFrame* frame(const std::string& name)
    {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }

    /// A small picture under every single-frame name the kinds show.
    static void addArt()
    {
        // These are picture numbers, not enemy ids. Number 38 gets a shadow picture as well, so
        // when enemy 38 shows no shadow it is not for want of a frame.
        for (int resId : {1, 3, 4, 8, 10, 11, 12, 15, 16, 18, 38}) {
            const std::string stem = "enemy_" + std::to_string(resId);
            addFrame(stem + ".png");
            addFrame(stem + "_yz.png");
        }
        for (const char* name : {"enemy_1_fire.png", "enemy_7_fire.png", "enemy_8_fire.png", "enemy_10_fire.png",
                                 "enemy_11_fire.png", "enemy_12_peller.png"})
            addFrame(name);
        for (int number = 1; number <= 4; ++number) {
            addFrame("enemy_1_die_" + std::to_string(number) + ".png");
            addFrame("enemy_3_die_" + std::to_string(number) + ".png");
        }
    }

    static void addFrame(const std::string& name)
    {
        // Each name gets a texture of its own; the frames are otherwise alike, with the same 4 by
        // 4 rectangle.
        engine::Texture2D* texture = engine::Texture2D::create(engine::Image(4, 4, 0xffffffffu));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 4, 4}),
                                                                name);
    }

    /// Children of `parent` showing the frame `name`.
    static int countShowing(engine::Node* parent, const std::string& name)
    {
        int count = 0;
        for (engine::Node* child : parent->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->isFrameDisplayed(frame(name)))
                ++count;
        return count;
    }
};

TEST_F(ArtTest, EachKindShowsItsPictureAndItsShadow)
{
    struct Case {
        int id;
        int resId;
        bool shadow;
        engine::Vec2 shadowAt;
    };
    // Apart from the two soldiers at (37.5, 0), each shadow lies equally far right of and below
    // (37.5, 37.5). For enemy 12 that distance is 45, giving 82.5 and -7.5.
    const Case cases[] = {
        {2, 1, true, {37.5f, 0}},         {3, 3, true, {37.5f, 0}},         {5, 4, true, {42.5f, 32.5f}},
        {8, 8, true, {42.5f, 32.5f}},     {10, 10, true, {42.5f, 32.5f}},   {11, 11, true, {42.5f, 32.5f}},
        {12, 12, true, {82.5f, -7.5f}},   {15, 15, true, {112.5f, -37.5f}}, {33, 16, true, {119.5f, -44.5f}},
        {18, 18, true, {100.5f, -25.5f}}, {38, 38, false, {}},
    };
    openBattle({});
    addArt();
    for (const Case& c : cases) {
        SCOPED_TRACE("enemy " + std::to_string(c.id));
        auto enemy = make(c.id);
        EXPECT_EQ(enemy->resId, c.resId);
        EXPECT_TRUE(enemy->getBody()->isFrameDisplayed(frame("enemy_" + std::to_string(c.resId) + ".png")));
        // Asserted in both directions, so past the check below the shadow pointer is known to be
        // set.
        ASSERT_EQ(enemy->getShadow() != nullptr, c.shadow);
        if (!c.shadow)
            continue;
        EXPECT_TRUE(enemy->getShadow()->isFrameDisplayed(frame("enemy_" + std::to_string(c.resId) + "_yz.png")));
        EXPECT_EQ(enemy->getShadow()->getPosition(), c.shadowAt);
        // A negative order places the shadow beneath siblings of order 0.
        EXPECT_EQ(enemy->getShadow()->getLocalZOrder(), -1);
        EXPECT_EQ(enemy->getShadow()->getParent(), enemy.get());
    }
}

TEST_F(ArtTest, MuzzleFlashesShowForAMomentWhereEachKindFires)
{
    struct Case {
        int id;
        bool onBody;
        const char* flash;
        int count;
    };
    const Case cases[] = {
        {1, true, "enemy_1_fire.png", 1},    {3, true, "enemy_1_fire.png", 2},    {4, true, "enemy_7_fire.png", 1},
        {7, true, "enemy_8_fire.png", 1},    {10, false, "enemy_10_fire.png", 2}, {11, false, "enemy_11_fire.png", 2},
        {13, true, "enemy_1_fire.png", 2},
    };
    openBattle({});
    addArt();
    // addArt has no body pictures for numbers 7 and 13, so they are added here.
    addFrame("enemy_7.png");
    addFrame("enemy_13.png");
    for (const Case& c : cases) {
        SCOPED_TRACE("enemy " + std::to_string(c.id));
        auto enemy = make(c.id);
        board()->groundLayer->addChild(enemy.get());
        // The cast gives both branches a common type; a Sprite pointer and an Enemy pointer do not
        // convert to each other.
        engine::Node* parent = c.onBody ? static_cast<engine::Node*>(enemy->getBody()) : enemy.get();
        enemy->playFireEffect();
        EXPECT_EQ(countShowing(parent, c.flash), c.count);
        // One tick lasts 0.1 s, longer than the 0.04 s of the flash, so the flash has to be
        // counted before it.
        ticks(1);
        EXPECT_EQ(countShowing(parent, c.flash), 0) << "gone after 0.04 s";
        enemy->removeFromParent();
    }
}

TEST_F(ArtTest, KilledSoldierShowsTheFallOfItsFacing)
{
    struct Case {
        int id;
        Direction facing;
        int number;
        engine::Vec2 anchor;
    };
    // The light and the heavy soldier use the same numbers per facing but opposite anchors: facing
    // up, enemy 1 falls about (0.5, 0) and enemy 3 about (0.5, 1).
    const Case cases[] = {
        {1, Up, 1, {0.5f, 0}},  {1, Right, 2, {0, 0.5f}}, {1, Down, 3, {0.5f, 1}}, {1, Left, 4, {1, 0.5f}},
        {3, Up, 1, {0.5f, 1}},  {3, Right, 2, {1, 0.5f}}, {3, Down, 3, {0.5f, 0}}, {3, Left, 4, {0, 0.5f}},
    };
    openBattle({});
    addArt();
    for (const Case& c : cases) {
        SCOPED_TRACE("enemy " + std::to_string(c.id) + " facing " + std::to_string(c.facing));
        auto soldier = make(c.id);
        board()->groundLayer->addChild(soldier.get());
        // Turning right first makes the other three facings a real change of direction, whichever
        // way a new soldier faces.
        soldier->setDirection(Right);
        soldier->setDirection(c.facing);
        EXPECT_TRUE(soldier->hurt(soldier->hp));
        engine::Sprite* body = soldier->getBody();
        EXPECT_TRUE(body->isFrameDisplayed(frame("enemy_" + std::to_string(c.id) + "_die_" + std::to_string(c.number) + ".png")));
        EXPECT_EQ(body->getAnchorPoint(), c.anchor);
        EXPECT_EQ(soldier->getShadow() != nullptr, c.id == 1) << "the heavy soldier's shadow goes with it";
        // The body must still be there for the checks above; half a second later the fade has to
        // be over and the soldier removed.
        ticks(5);
        EXPECT_EQ(soldier->getParent(), nullptr) << "gone once faded";
    }
}

} // namespace
} // namespace kinds_test
