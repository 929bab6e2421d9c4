/*
 * Checks the three skills on the battle HUD: aiming by a drag, paying with energy, and the effect
 * on enemies placed by hand. Skill 1 is the bomb, 2 the freeze and 3 the barrage. A test fills the
 * energy, drags from a button to a point, lets a counted number of frames pass and reads hit
 * points, buffs, markers or the trace. Enemies are placed in board space and touches are sent in
 * screen space, so targets on the field go through onScreen first. Many waits sit just before or
 * after a moment in a strike and depend on its timing.
 */
#include "VeteranBattle.h"

#include "engine/ui/LoadingBar.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

/// The battle before its start: the countdown is stopped, so the gun never fires at the tests'
/// enemies; strikes and buffs run on their own timers.
class SkillTest : public VeteranBattle {
protected:
    void SetUp() override
    {
        // The base class runs the battle scene, and hud() is null before that, so it has to come
        // first.
        VeteranBattle::SetUp();
        hud()->unschedule(BoardView::kCountdownKey);
    }
};

// Far from the gun, so the tests' enemies never open fire; in the open middle of the board.
constexpr engine::Vec2 kField{300, 800};

TEST_F(SkillTest, ReleasingWithinFiftyPointsOfTheButtonCallsTheSkillOffAndSpendsNothing)
{
    struct Case {
        engine::Vec2 offset; ///< from the button's centre
        bool fires;
    };
    // The limit belongs to the button: (35, 35) is about 49.5 points away and (-50, 0) exactly 50,
    // and both call the skill off, while 51 points fires it.
    const Case cases[] = {{{0, 0}, false}, {{35, 35}, false}, {{-50, 0}, false}, {{0, -51}, true}, {{-300, 200}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        // Energy stops at 100, so each case starts full whatever the one before it spent.
        board()->addEnergy(100);
        trace.lines.clear();
        const engine::Vec2 button = centreOf(hud()->skillButton(2));
        down(button);
        ASSERT_NE(marker(2), nullptr) << "the marker comes out on the button";
        EXPECT_FALSE(marker(2)->canFire);
        move(button + c.offset);
        EXPECT_EQ(marker(2)->canFire, c.fires);
        EXPECT_EQ(marker(2)->getChildByTag(SkillControl::kBackgroundTag)->getOpacity(), c.fires ? 255 : 80);
        up(button + c.offset);
        EXPECT_EQ(board()->getEnergy(), c.fires ? 100 - SkillControl::energyCost(2) : 100);
        EXPECT_EQ(trace.lines.size(), c.fires ? 1u : 0u);
        if (!c.fires) {
            EXPECT_EQ(marker(2), nullptr) << "a called-off marker goes at once";
        }
        // A fired skill keeps its marker until the strike is over, and the next case needs the
        // button free. After a called-off skill this returns at once.
        EXPECT_TRUE(waitForStrike(2));
    }
}

TEST_F(SkillTest, AFiredSkillIsTracedAtTheReleasePointAndSpendsItsEnergy)
{
    board()->addEnergy(100);
    const engine::Vec2 target = onScreen(kField);
    dragSkill(1, target);
    EXPECT_EQ(board()->getEnergy(), 100 - SkillControl::energyCost(1));
    EXPECT_EQ(trace.lines, std::vector<std::string>{"skill 1 " + std::to_string(std::lround(target.x)) + " " +
                                                    std::to_string(std::lround(target.y))});
    ASSERT_NE(marker(1), nullptr);
    EXPECT_TRUE(marker(1)->busy);
    // A second touch tries to drag the marker 100 points aside while its strike runs.
    down(target);
    move(target + engine::Vec2(100, 0));
    up(target + engine::Vec2(100, 0));
    // The target is a screen point and the marker's position is relative to the ground layer,
    // hence the conversion.
    EXPECT_EQ(marker(1)->getPosition(), board()->groundLayer->convertToNodeSpace(target)) << "a busy marker stays";
}

TEST_F(SkillTest, ButtonsLightWithTheirEnergyGreyWhileOneIsAimedAndGoOutWhenSpent)
{
    struct Cost {
        int skill;
        int energy;
    };
    // The bomb is the dearest, the barrage the cheapest.
    EXPECT_GT(SkillControl::energyCost(1), SkillControl::energyCost(2));
    // The order matters below: energy for skill 2 has to light 2 and 3 but leave 1 dark.
    EXPECT_GT(SkillControl::energyCost(2), SkillControl::energyCost(3));
    for (int skill = 1; skill <= 3; ++skill) {
        EXPECT_FALSE(hud()->skillButton(skill)->isTouchEnabled());
        EXPECT_EQ(artOf(hud()->skillButton(skill)), "skill_" + std::to_string(skill) + "no.png");
    }
    // Exactly the price of skill 2, which also shows that having just enough is enough.
    board()->addEnergy(SkillControl::energyCost(2));
    EXPECT_FALSE(hud()->skillButton(1)->isTouchEnabled());
    EXPECT_TRUE(hud()->skillButton(2)->isTouchEnabled());
    EXPECT_TRUE(hud()->skillButton(3)->isTouchEnabled());
    EXPECT_EQ(artOf(hud()->skillButton(3)), "skill_3.png");
    EXPECT_NE(hud()->getChildByTag(BoardView::kSkillNameTag), nullptr) << "the name of a newly lit skill shows";

    down(centreOf(hud()->skillButton(3)));
    EXPECT_EQ(hud()->selectedSkill, 3);
    EXPECT_EQ(artOf(hud()->skillButton(2)), "skill_2no.png") << "the others grey while one is aimed";
    EXPECT_EQ(artOf(hud()->skillButton(3)), "skill_3.png");
    move(onScreen(kField));
    up(onScreen(kField));
    // The two checks after this hold only while the remainder is below the barrage's own price,
    // that is, while the freeze costs less than two barrages.
    const int left = SkillControl::energyCost(2) - SkillControl::energyCost(3);
    EXPECT_EQ(board()->getEnergy(), left);
    EXPECT_FALSE(hud()->skillButton(2)->isTouchEnabled()) << "what is left pays for neither";
    EXPECT_FALSE(hud()->skillButton(3)->isTouchEnabled());
    EXPECT_EQ(artOf(hud()->skillButton(3)), "skill_3no.png");

    board()->addEnergy(100);
    tap(hud()->skillButton(1));
    EXPECT_EQ(marker(1), nullptr) << "a tap on a lit button aims nothing";
    EXPECT_EQ(board()->getEnergy(), 100);
    wait(4);
    EXPECT_EQ(marker(3), nullptr) << "the barrage is over";
    EXPECT_EQ(hud()->selectedSkill, 0);
    for (int skill = 1; skill <= 3; ++skill)
        EXPECT_EQ(artOf(hud()->skillButton(skill)), "skill_" + std::to_string(skill) + ".png");
}

TEST_F(SkillTest, NothingIsAimedWhilePausedOrAfterTheBattle)
{
    // Full energy, so a refusal below can't come from the price.
    board()->addEnergy(100);
    tap(hud()->getWidgetByName("btPause"));
    down(centreOf(hud()->skillButton(1)));
    EXPECT_EQ(marker(1), nullptr);
    up(centreOf(hud()->skillButton(1)));
    // Play resumes before battleEnded is set, so that the second half tests the ended battle alone
    // and not the pause.
    tap(hud()->getWidgetByName("btPlay"));
    hud()->battleEnded = true;
    dragSkill(1, onScreen(kField));
    EXPECT_EQ(marker(1), nullptr);
    EXPECT_EQ(board()->getEnergy(), 100);
}

TEST_F(SkillTest, TheFreezeHoldsForTheLevelPlusFourSecondsAndAWeakerSlowDoesNotShortenIt)
{
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        // The profile starts at level 1, and each later round adds one level.
        if (level > 1)
            profile()->addAbilitys(2, false);
        ASSERT_EQ(profile()->getAbilitysById(2), level);
        const int seconds = level + 4;
        EXPECT_EQ(SkillControl::freezeSeconds(), seconds);
        TestEnemy* enemy = placeEnemy(kField, 1000000);
        const int walking = enemy->speed;
        ASSERT_GT(walking, 0);
        board()->addEnergy(100);
        // Dropped 60 points beside the enemy, so the freeze must work over an area and not just at
        // its centre.
        dragSkill(2, onScreen(kField + engine::Vec2(60, 0)));
        wait(0.15);
        EXPECT_EQ(enemy->speed, 0);
        if (level == 3) {
            wait(1);
            // A frozen fort's slow is weaker than speed 0 and shorter.
            enemy->addBuff(Buff::Slow, 20, 1, 50);
        }
        // Brings the time since release to 0.15 s short of the full hold: at level 1, 0.15 + 4.7 =
        // 4.85 of 5 s. Level 3 has already spent one second above, so it is taken off here. The
        // 0.4 s wait below then ends 0.25 s past the hold.
        wait(seconds - 0.3 - (level == 3 ? 1 : 0));
        EXPECT_EQ(enemy->speed, 0) << "still frozen just before the end";
        wait(0.4);
        EXPECT_EQ(enemy->speed, walking);
        EXPECT_EQ(marker(2), nullptr);
        // Damage equal to its remaining hit points finishes it before the next level places
        // another on the same spot.
        enemy->hurt(enemy->hp);
    }
}

TEST_F(SkillTest, AnEnemyUnderACoverIsUntouchedByEverySkill)
{
    MapGrid* sheltered = board()->getGridByCoord(kField);
    ASSERT_NE(sheltered, nullptr);
    sheltered->setCover(1);
    const engine::Vec2 at = MapGrid::centreOf(sheltered->getIndex());
    TestEnemy* hidden = placeEnemy(at, 1000000, sheltered);
    // Placed without a cell, so the cover does not apply to it although it stands only 40 points
    // away. It proves that the strike did reach this place.
    TestEnemy* open = placeEnemy(at + engine::Vec2(0, 40), 1000000);
    for (int skill = 1; skill <= 3; ++skill) {
        SCOPED_TRACE(skill);
        board()->addEnergy(100);
        // Read again in each round, since the bomb's damage stays on it when the barrage comes.
        const int openHp = open->hp;
        dragSkill(skill, onScreen(at));
        // The freeze is checked while it still holds, whereas the bomb and the barrage get time to
        // finish their hits.
        wait(skill == 2 ? 1 : 3.5);
        EXPECT_EQ(hidden->hp, 1000000);
        EXPECT_EQ(hidden->getSlowBuff(), nullptr);
        if (skill == 2) {
            EXPECT_NE(open->getSlowBuff(), nullptr) << "the freeze reaches the open one";
        } else {
            EXPECT_EQ(open->hp, openHp - SkillControl::damageOf(skill)) << "one hit in the open";
        }
        EXPECT_TRUE(waitForStrike(skill));
    }
}

TEST_F(SkillTest, ABarrageStrikesAnEnemyOnceAndTheNextStrikeAgain)
{
    TestEnemy* enemy = placeEnemy(kField, 1000000);
    const int shell = SkillControl::damageOf(3);
    ASSERT_GT(shell, 0);
    for (int strike = 1; strike <= 2; ++strike) {
        SCOPED_TRACE(strike);
        board()->addEnergy(100);
        dragSkill(3, onScreen(kField));
        wait(0.45);
        // The second strike expects two shells' damage in total, one from each strike.
        EXPECT_EQ(enemy->hp, 1000000 - strike * shell) << "the first shell strikes";
        wait(1.8);
        EXPECT_EQ(enemy->hp, 1000000 - strike * shell) << "the other four spare it";
        // An enemy already struck is listed here for the rest of the strike. Were the list not
        // emptied at the end, the next strike would spare the enemy too.
        EXPECT_TRUE(board()->bombHitEnemies.contains(enemy));
        wait(1.2);
        EXPECT_EQ(marker(3), nullptr);
        EXPECT_TRUE(board()->bombHitEnemies.empty()) << "the strike's list goes with its last crater";
    }
}

TEST_F(SkillTest, TheBombFallsForFourTenthsOfASecondThenStrikesItsWholeCircle)
{
    const int bomb = SkillControl::damageOf(1);
    // The two enemies bracket the edge of the circle: 190 points from the centre is hit, 260 is
    // not.
    TestEnemy* near = placeEnemy(kField + engine::Vec2(0, 190), 1000000);
    TestEnemy* far = placeEnemy(kField + engine::Vec2(0, 260), 1000000);
    board()->addEnergy(100);
    dragSkill(1, onScreen(kField));
    // The waits add up to 0.35 and then 0.45 s, one on each side of the impact.
    wait(0.35);
    EXPECT_EQ(near->hp, 1000000) << "still falling";
    wait(0.1);
    EXPECT_EQ(near->hp, 1000000 - bomb);
    EXPECT_EQ(far->hp, 1000000);
    EXPECT_TRUE(waitForStrike(1, 1.5));
    // The board rests at x = 20 and y = -75. A shake that ended elsewhere would leave it shifted
    // on screen.
    EXPECT_NEAR(board()->getPositionX(), (640 - 600) / 2.0f, 1e-3) << "the shake ends where it began";
    EXPECT_NEAR(board()->getPositionY(), -75, 1e-3);
}

TEST_F(SkillTest, EnergyStopsAtOneHundred)
{
    // Pairs of gain and resulting energy: 95, then 95 + 10 held at 100, then one more that changes
    // nothing.
    const std::pair<int, int> gains[] = {{95, 95}, {10, 100}, {1, 100}};
    for (const auto& [gain, energy] : gains) {
        board()->addEnergy(gain);
        EXPECT_EQ(board()->getEnergy(), energy);
    }
    EXPECT_FALSE(board()->subEnergy(101));
    EXPECT_EQ(board()->getEnergy(), 100) << "a refused spend takes nothing";
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(hud()->getWidgetByName("barMp"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
}

} // namespace
} // namespace uitest
