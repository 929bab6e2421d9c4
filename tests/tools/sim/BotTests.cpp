/*
 * Checks the bot's decisions on hand-made board states, without running a game. Tests start from
 * corridor(), a board with one straight route and plenty of gold, and change just the fields that
 * the rule under test depends on. The choose functions are tested one by one for building,
 * upgrading, selling, aiming, guns, skills and props, while decide() is tested for which kind of
 * move wins. Many cases sit exactly on a limit or one short of it, so the numbers in the states
 * and the expectations must be changed together.
 */
#include "Bot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sim {
namespace {

constexpr int kGunFort = 1;
constexpr int kFrostFort = 4;

/// A column-3 route from the top row to the cell in front of the gun, the cells either side buildable.
BoardState corridor()
{
    // Columns 0 and 2 are buildable in rows 0 to 9. Column 2 touches the route, while column 0 is
    // too far away to cover any of it, which gives the tests both a useful and a useless place for
    // a fort.
    BoardState state;
    std::vector<int> route;
    for (int row = 0; row < kBoardRows; ++row)
        route.push_back(row * kBoardColumns + 3);
    state.routes = {route};
    for (int row = 0; row < 10; ++row) {
        state.cells[static_cast<std::size_t>(row * kBoardColumns + 2)].buildable = true;
        state.cells[static_cast<std::size_t>(row * kBoardColumns + 0)].buildable = true;
    }
    // An offer is fort id, price and range. With 1000 gold and a limit of 5, neither money nor
    // room holds the bot back unless a test lowers them.
    state.offers = {{kGunFort, 100, 160}, {kFrostFort, 150, 100}};
    state.gold = 1000;
    state.fortLimit = 5;
    state.gunPosition = {296, 161};
    return state;
}

// Puts a fort on a cell directly, without charging gold or checking that the cell is buildable. An
// upgrade cost of 0 marks a fort at its last level.
void placeFort(BoardState& state, int cell, int id, int level, int upgradeCost)
{
    CellState& here = state.cells[static_cast<std::size_t>(cell)];
    here.fortId = id;
    here.fortLevel = level;
    here.upgradeCost = upgradeCost;
}

TEST(BotTest, BuildsBesideTheRouteWhereItCoversMost)
{
    BoardState state = corridor();
    // Cells of column 2 cover up to three route cells with a 160 range, column 0 none; among the
    // rows that cover three, the first wins.
    std::optional<BuildChoice> choice = chooseBuild(state);
    ASSERT_TRUE(choice);
    // Row 0 loses to row 1 because it has no route cell above it and so covers fewer than three.
    // On an empty board the first offer, the gun fort, is taken.
    EXPECT_EQ(*choice, (BuildChoice{1 * kBoardColumns + 2, kGunFort}));
    EXPECT_EQ(routeCoverage(state, choice->cell, 160), 3);
    EXPECT_EQ(routeCoverage(state, 0, 160), 0);
}

TEST(BotTest, NeverBuildsOnARouteCellEvenIfItIsBuildable)
{
    BoardState state = corridor();
    // The route's own cells are now buildable as well, so only the rule against blocking the route
    // keeps the bot off column 3.
    for (int row = 0; row < kBoardRows; ++row)
        state.cells[static_cast<std::size_t>(row * kBoardColumns + 3)].buildable = true;
    std::optional<BuildChoice> choice = chooseBuild(state);
    ASSERT_TRUE(choice);
    EXPECT_NE(choice->cell % kBoardColumns, 3);
}

TEST(BotTest, TakesTheEquippedTypesInTurn)
{
    BoardState state = corridor();
    // One gun fort stands on the best cell, so the turn passes to the frost fort and the choice
    // must fall on another cell.
    placeFort(state, 1 * kBoardColumns + 2, kGunFort, 1, 150);
    std::optional<BuildChoice> second = chooseBuild(state);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fortId, kFrostFort);
    EXPECT_NE(second->cell, 1 * kBoardColumns + 2);
}

TEST(BotTest, WhatTheBasicPlayerDoesNext)
{
    struct Case {
        std::string name;
        int gold;
        int fortLimit;
        bool buildable;
        Move expected;
    };
    const int firstFort = 1 * kBoardColumns + 2;
    const int upgraded = 5 * kBoardColumns + 2;
    // Every case starts with one fort at row 5, upgradable for 150, so a limit of 1 means the
    // board is full. Gold of 99 and 149 is one short of the build and the upgrade price. An empty
    // Move stands for waiting.
    const std::vector<Case> cases = {
        {"room and gold: build", 1000, 5, true, {Move::Kind::Build, firstFort, kGunFort}},
        // Short of the price it saves up rather than spending on an upgrade.
        {"room, too little gold: wait", 99, 5, true, {}},
        {"at the limit: upgrade", 1000, 1, true, {Move::Kind::Upgrade, upgraded, kGunFort}},
        {"no useful cell: upgrade", 1000, 5, false, {Move::Kind::Upgrade, upgraded, kGunFort}},
        {"at the limit, upgrade unaffordable: wait", 149, 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState state = corridor();
        // This can only take buildable cells away; columns the corridor left closed stay closed.
        for (CellState& cell : state.cells)
            cell.buildable = cell.buildable && c.buildable;
        placeFort(state, upgraded, kGunFort, 1, 150);
        state.gold = c.gold;
        state.fortLimit = c.fortLimit;
        // The fort in place takes the first turn; point the next turn at the gun fort again.
        state.offers = {{kGunFort, 100, 160}};
        EXPECT_EQ(decide(state), c.expected);
    }
}

TEST(BotTest, AtTheLimitBuysASlotWhenTheGoldPaysForItAndAFort)
{
    struct Case {
        std::string name;
        int gold;
        int slotPrice;
        bool buildable;
        Move expected;
    };
    const int firstFort = 1 * kBoardColumns + 2;
    const int upgraded = 5 * kBoardColumns + 2;
    // Buying a slot requires the slot price plus the price of the fort to go in it: 300 + 100 =
    // 400 is enough, 399 is not. A slot price of 0 means none is for sale. The move already names
    // the cell and the fort type the slot is meant for.
    const std::vector<Case> cases = {
        {"slot and fort paid: buy", 400, 300, true, {Move::Kind::BuySlot, firstFort, kGunFort}},
        {"one short of both: upgrade instead", 399, 300, true, {Move::Kind::Upgrade, upgraded, kGunFort}},
        {"no slot for sale: upgrade", 5000, 0, true, {Move::Kind::Upgrade, upgraded, kGunFort}},
        {"no useful cell: upgrade", 5000, 300, false, {Move::Kind::Upgrade, upgraded, kGunFort}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState state = corridor();
        for (CellState& cell : state.cells)
            cell.buildable = cell.buildable && c.buildable;
        placeFort(state, upgraded, kGunFort, 1, 150);
        state.gold = c.gold;
        state.fortLimit = 1;
        state.slotPrice = c.slotPrice;
        state.offers = {{kGunFort, 100, 160}};
        EXPECT_EQ(decide(state), c.expected);
    }
}

TEST(BotTest, UpgradesTheFortThatCoversMostThenTheCheapest)
{
    BoardState state = corridor();
    state.fortLimit = 3;
    placeFort(state, 0, kGunFort, 1, 150);                     // covers nothing
    placeFort(state, 4 * kBoardColumns + 2, kGunFort, 2, 300); // covers three
    placeFort(state, 6 * kBoardColumns + 2, kGunFort, 1, 150); // covers three, cheaper
    EXPECT_EQ(chooseUpgrade(state), 6 * kBoardColumns + 2);
    state.gold = 200;
    placeFort(state, 6 * kBoardColumns + 2, kGunFort, 3, 0); // at the last level
    // The row 6 fort can go no further and the row 4 fort costs 300 of the 200 gold, so the fort
    // covering nothing is upgraded for 150. At 100 gold that is out of reach as well.
    EXPECT_EQ(chooseUpgrade(state), 0);
    state.gold = 100;
    EXPECT_EQ(chooseUpgrade(state), std::nullopt);
}

TEST(BotTest, AtTheLimitSellsAFortThatGuardsNoRoute)
{
    BoardState state = corridor();
    // Two forts fill the board, so room for a better one can only come from a sale.
    state.fortLimit = 2;
    placeFort(state, 4 * kBoardColumns + 2, kGunFort, 1, 150);
    placeFort(state, 0, kGunFort, 2, 200); // column 0 is out of reach of the route
    EXPECT_EQ(decide(state), (Move{Move::Kind::Sell, 0, kGunFort}));
    // Below the limit there is room anyway: build instead.
    state.fortLimit = 3;
    EXPECT_EQ(decide(state).kind, Move::Kind::Build);
    // With nowhere better to go, the fort stays.
    state.fortLimit = 2;
    // Only column 0 is left to build on, and it covers no more than the useless fort does, so
    // selling would gain nothing.
    for (int row = 0; row < 10; ++row)
        state.cells[static_cast<std::size_t>(row * kBoardColumns + 2)].buildable = false;
    EXPECT_EQ(chooseSale(state), std::nullopt);
}

TEST(BotTest, AimsAtTheNearestEnemyTheGunCanTurnTo)
{
    BoardState state = corridor();
    EXPECT_EQ(chooseAim(state), std::nullopt);
    const engine::Vec2 farAhead{296, 900};
    const engine::Vec2 nearAhead{350, 500};
    // Close, but beside the gun: further than 60 degrees from straight up.
    const engine::Vec2 beside{500, 200};
    // Seen from the gun at (296, 161), beside is about 208 away but 79 degrees off, nearAhead
    // about 343 and farAhead 739. The nearest enemy in reach is listed last, so taking the first
    // match would fail.
    state.enemies = {farAhead, beside, nearAhead};
    std::optional<engine::Vec2> aim = chooseAim(state);
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->x, nearAhead.x);
    EXPECT_EQ(aim->y, nearAhead.y);
}

TEST(BotTest, TakesTheGunThatDoesMostDamageAMinute)
{
    struct Case {
        std::string name;
        std::vector<GunSlot> slots;
        int expected;
    };
    // A slot is gun id, shots a minute and damage, and the result is the slot's index, not the
    // gun's id. 120 * 100 = 12000 beats 30 * 300 = 9000 but loses to 30 * 500 = 15000; 60 * 100
    // and 100 * 60 tie, so the earlier slot stays. Id 0 is an empty slot.
    const std::vector<Case> cases = {
        {"all empty", {{}, {}, {}}, -1},
        {"one gun", {{}, {3, 60, 100}, {}}, 1},
        {"faster beats harder", {{1, 120, 100}, {2, 30, 300}, {}}, 0},
        {"harder beats faster", {{1, 120, 100}, {2, 30, 500}, {}}, 1},
        {"equals keep the first", {{1, 60, 100}, {0, 0, 0}, {5, 100, 60}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseGunSlot(c.slots), c.expected);
    }
}

/// Skills lit with the game's reaches and costs (bomb, freeze, barrage).
BoardState withSkills(bool bomb, bool freeze, bool barrage)
{
    BoardState state = corridor();
    state.skills = {{{bomb, 200, 80}, {freeze, 160, 60}, {barrage, 120, 45}}};
    return state;
}

TEST(BotTest, FiresALitSkillOnlyWhereEnoughEnemiesStandInItsCircle)
{
    BoardState state = withSkills(true, true, true);
    // A shot is centred on an enemy, and one exactly at the circle's edge still counts, as the two
    // at 200 points from (300, 800) show. Shots number the skills from 1, so skills[0] is skill 1.
    state.exposedEnemies = {{100, 800}, {300, 800}};
    EXPECT_FALSE(chooseSkill(state)) << "two are not a crowd";
    state.exposedEnemies.push_back({300, 600});
    // Three fit only the bomb's circle round (300, 800): 200 and 200 points away.
    EXPECT_EQ(chooseSkill(state), (SkillShot{1, {300, 800}}));
    state.skills[0].ready = false;
    EXPECT_FALSE(chooseSkill(state)) << "the freeze's circle holds only two";
    // Three enemies stand within 57 points of one another, so freeze and barrage both catch three
    // and the cost decides, 60 against 45. Any of the three would do as the centre; the first
    // listed is used.
    state.exposedEnemies = {{300, 800}, {340, 800}, {300, 840}, {600, 200}};
    EXPECT_EQ(chooseSkill(state), (SkillShot{2, {300, 800}})) << "the dearer of two that reach as many";
    state.skills[1].ready = false;
    EXPECT_EQ(chooseSkill(state), (SkillShot{3, {300, 800}}));
    state.skills[2].ready = false;
    EXPECT_FALSE(chooseSkill(state)) << "nothing lit";
}

TEST(BotTest, ShieldsBeforeABossShotLandsAndRepairsALowBase)
{
    BoardState state = corridor();
    state.maxHp = 1000;
    state.hp = 1000;
    // Each prop is usable, not owned, and priced at 5000, so 5000 gold just pays for one.
    for (PropState& prop : state.props)
        prop = {true, 0, 5000};
    state.gold = 5000;
    EXPECT_FALSE(chooseProp(state));
    state.bossShotIncoming = true;
    EXPECT_EQ(chooseProp(state), kShieldProp);
    state.shieldUp = true;
    EXPECT_FALSE(chooseProp(state)) << "the shield is already up";
    // Repair starts strictly below 30 percent: 299 of 1000 qualifies, 300 does not. The shield
    // stays up from here on, so the incoming shot no longer affects the answer.
    state.hp = 299;
    EXPECT_EQ(chooseProp(state), kRepairProp);
    state.hp = 300;
    EXPECT_FALSE(chooseProp(state)) << "30 percent is not low";
    state.hp = 100;
    state.gold = 4999;
    EXPECT_FALSE(chooseProp(state)) << "neither owned nor paid for";
    // Prop numbers start at 1, hence the - 1 for the array. An owned prop needs no gold, but it
    // still has to be ready.
    state.props[static_cast<std::size_t>(kRepairProp - 1)].owned = 1;
    EXPECT_EQ(chooseProp(state), kRepairProp);
    state.props[static_cast<std::size_t>(kRepairProp - 1)].ready = false;
    EXPECT_FALSE(chooseProp(state)) << "used up in this battle";
}

TEST(BotTest, BotNames)
{
    EXPECT_EQ(botKindFromName("none"), BotKind::None);
    EXPECT_EQ(botKindFromName("basic"), BotKind::Basic);
    // Names must match in case too. An unknown name gives nullopt and not BotKind::None, so a
    // misspelling can be told apart from asking for no bot.
    EXPECT_EQ(botKindFromName("Basic"), std::nullopt);
    EXPECT_EQ(botKindFromName(""), std::nullopt);
}

} // namespace
} // namespace sim
