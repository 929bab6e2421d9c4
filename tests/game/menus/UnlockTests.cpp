/*
 * Checks the window that announces new guns, forts and skills, both after a win and opened
 * directly. Showing an item makes it the player's, and Btn_confirm then equips a gun or fort
 * through the profile and moves on to the next new item. When none is left, the opener's call-back
 * runs. A listener on the battle trace records popups, notices and equips in order, so a test can
 * compare the whole course as a list of lines. The back key is the other way out: it equips
 * nothing and skips the call-back.
 */
#include "ResultFixture.h"

#include "Gun.h"
#include "MainView.h"
#include "PopSelectView.h"
#include "UIGlobal.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

// Commas go between the ids with none at the ends: {2, 1, 0} gives "2,1,0", and an empty list
// gives an empty text.
std::string joined(const std::vector<int>& slots)
{
    std::string text;
    for (int id : slots)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

/// The popups as the fixture's trace keeps them, and what the notices showed and equipped.
class NoticeTrace final : public BattleTrace::Listener {
public:
    // A plus marks a popup that opened and a minus one that closed.
    void onPopup(const std::string& name, bool open) override { lines.push_back((open ? "+" : "-") + name); }
    void onNotice(int kind, int id) override { lines.push_back("notice " + std::to_string(kind) + " " + std::to_string(id)); }
    void onEquip(bool isGun, int id, const std::vector<int>& slots) override
    {
        lines.push_back(std::string(isGun ? "gun " : "fort ") + std::to_string(id) + " -> " + joined(slots));
    }
    std::vector<std::string> lines;
};

class UnlockTest : public ResultTest {
protected:
    // The base runs first, so that this test's listener is the one in place when the test body
    // starts.
    void SetUp() override
    {
        ResultTest::SetUp();
        BattleTrace::setListener(&notices);
    }

    static UserData* profile() { return UserData::getInstance(); }
    // Null when the top window is not an unlock notice, which the loops use as their end. The
    // picture helpers below use the result unchecked, so they need an open notice.
    static PopUnlockView* notice() { return dynamic_cast<PopUnlockView*>(top()); }

    static std::string picture(const char* widget)
    {
        return notice()->find<engine::ui::ImageView>(widget)->getImage().name;
    }
    static std::string confirmPicture()
    {
        return notice()->find<engine::ui::Button>("Btn_confirm")->currentImage().source().name;
    }

    // The outer index is the scene and the inner one the stage, both counted from 0 here and from
    // 1 in the profile. {{3, 2}} gives stage 1-1 three stars and stage 1-2 two.
    static void setStars(const std::vector<std::vector<int>>& scenes)
    {
        for (std::size_t scene = 0; scene < scenes.size(); ++scene)
            for (std::size_t stage = 0; stage < scenes[scene].size(); ++stage)
                profile()->setMapStar(static_cast<int>(scene + 1), static_cast<int>(stage + 1), scenes[scene][stage]);
    }

    NoticeTrace notices;
};

// A profile, the stage won on top of it, and the trace expected from there to the selection.
struct ChainCase {
    const char* name;
    std::vector<std::vector<int>> stars;
    int scene, stage;
    /// What the window shows, one item after the other, with the equips between. The window goes with
    /// the battle's scene, unclosed, as the result windows before it do.
    std::vector<std::string> trace;
};

class UnlockChains : public UnlockTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(UnlockChains, OneWindowEquipsEachItemAndTheNextBattleCarriesThem)
{
    const ChainCase& c = GetParam();
    setStars(c.stars);
    win(battle(c.scene, c.stage), {1000, 1000, 10, 10, 100});
    press("Btn_confirm");
    press("Btn_confirm");
    // Drops the lines of the gold, star and success windows, so the trace starts with the unlock
    // window.
    notices.lines.clear();
    press("Btn_next");
    ASSERT_NE(notice(), nullptr);
    wait(1);
    // Each press answers one item and the window stays for the next, so the skill case takes three
    // presses. The guard ends the loop if the window never goes away.
    for (int guard = 0; guard < 4 && notice(); ++guard)
        press("Btn_confirm");
    director()->tick(0);

    EXPECT_EQ(notices.lines, c.trace);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag) << "the opener's call-back ran";
    auto* selection = dynamic_cast<PopSelectView*>(top());
    ASSERT_NE(selection, nullptr) << "the menu went on to the next stage's selection";
    EXPECT_EQ(openNames(), std::vector<std::string>{"PopSelectView"});
    // From {1, 0, 0} the new id takes the first slot and the old one moves back a place, for guns
    // and forts alike.
    EXPECT_EQ(profile()->getGunsEquips(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(profile()->getFortsEquips(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(profile()->getGunLevel(2), 1) << "announced, so owned";
    EXPECT_EQ(profile()->isGetNewGun(), 0) << "the next win does not announce gun 2 again";

    // Starting the following stage proves that the board and its buttons read the new slots from
    // the profile.
    MapBoard* next = battle(c.scene, c.stage + 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gunSlots[0], 2);
    ASSERT_NE(next->getGun(), nullptr);
    EXPECT_EQ(next->getGun()->getId(), 2) << "the new gun is the one in hand";
    ASSERT_NE(UIGlobal::boardView, nullptr);
    EXPECT_EQ(UIGlobal::boardView->fortSlotIds[0], 2) << "the new fort is on the first fort button";
    EXPECT_EQ(UIGlobal::boardView->fortSlotIds[1], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Wins, UnlockChains,
    testing::Values(
        // 8 stars with this win's 3: gun 2 (4 stars) and fort 2 (3 stars) are new.
        ChainCase{"GunThenFort",
                  {{3, 2}, {0, 0, 0}},
                  2, 3,
                  {"+PopUnlockView", "notice 1 2", "gun 2 -> 2,1,0", "notice 2 2", "fort 2 -> 2,1,0", "+PopSelectView"}},
        // The first clear of 2-1 brings the skills; the new gun and fort follow in the same window.
        ChainCase{"SkillThenGunThenFort",
                  {{3, 3}},
                  2, 1,
                  {"+PopUnlockView", "notice 3 3", "notice 1 2", "gun 2 -> 2,1,0", "notice 2 2", "fort 2 -> 2,1,0",
                   "+PopSelectView"}}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(UnlockTest, EachKindShowsItsPicturesAndItsButton)
{
    // No battle runs behind these notices, so the pictures depend on the kind and index alone.
    run(taggedScene(3));
    struct Case {
        DeblockType type;
        int index;
        std::vector<std::string> pictures; ///< pop_icon, p_name_1, p_text_1, text_font
        const char* button;
    };
    // Guns and forts offer the equip button. Skills have nothing to put in a slot and offer the OK
    // button.
    const Case cases[] = {
        {DeblockGun, 4, {"res/gun_4.png", "pop/deblock_gun_4.png", "gun_desc_4.png", "pop/new_gun.png"},
         "UI/PopLockView/btn_equip.png"},
        {DeblockFort, 5,
         {"strengthen/forts_icons_5.png", "pop/deblock_fortname_5.png", "fort_desc_5.png", "pop/news_fort.png"},
         "UI/PopLockView/btn_equip.png"},
        {DeblockSkill, UnlockAirStrike,
         {"props4.png", "pop/beblock_skillname_1.png", "pop/deblock_skill_explain_1.png", "pop/new_skill.png"},
         "UI/PopLockView/btn_ok.png"},
        {DeblockSkill, UnlockShield,
         {"pop/shopdoublekill.png", "pop/beblock_skillname_2.png", "pop/deblock_skill_explain_2.png",
          "pop/new_skill.png"},
         "UI/PopLockView/btn_ok.png"},
        {DeblockSkill, UnlockSkills,
         {"pop/deblock_skill.png", "pop/beblock_skillname_3.png", "pop/deblock_skill_explain_3.png",
          "pop/new_skill.png"},
         "UI/PopLockView/btn_ok.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.index));
        ASSERT_TRUE(PublicPopWin::showDeblockingView(c.type, c.index, {}));
        EXPECT_EQ((std::vector<std::string>{picture("pop_icon"), picture("p_name_1"), picture("p_text_1"),
                                            picture("text_font")}),
                  c.pictures);
        EXPECT_EQ(confirmPicture(), c.button);
        EXPECT_FALSE(notice()->find<engine::Node>("Btn_close")->isVisible()) << "answered, not dismissed";
        // Closed without confirming, so the next case starts with its own window on top and
        // nothing is equipped in between.
        top()->closePopWin();
    }
}

// The slots before and after one confirmed notice, where 0 stands for an empty slot.
struct EquipCase {
    const char* name;
    DeblockType type;
    int index;
    std::vector<int> slotsBefore;
    std::vector<int> slotsAfter;
};

class EquipNow : public UnlockTest, public testing::WithParamInterface<EquipCase> {};

TEST_P(EquipNow, EquipsThroughTheProfileRulesAndCloses)
{
    const EquipCase& c = GetParam();
    const bool gun = c.type == DeblockGun;
    // Guns are set as a whole list, forts one slot at a time with slots counted from 1.
    if (gun)
        profile()->setGunsEquips(c.slotsBefore);
    else
        for (int slot = 1; slot <= 3; ++slot)
            profile()->equipForts(slot, c.slotsBefore[static_cast<std::size_t>(slot - 1)]);
    run(taggedScene(3));
    int calls = 0;
    ASSERT_TRUE(PublicPopWin::showDeblockingView(c.type, c.index, [&calls] { ++calls; }));
    // Drops the events sent while the window opened, so the single close event below must come
    // from the confirm.
    events.clear();
    press("Btn_confirm");

    EXPECT_EQ(gun ? profile()->getGunsEquips() : profile()->getFortsEquips(), c.slotsAfter);
    EXPECT_EQ(calls, 1) << "the opener's call-back runs once";
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(events, std::vector<std::string>{GameEvent::CloseWinEvent});
}

// The new id goes to the front and the ids ahead of the gap move back one place. The gap is the
// first empty slot, or the lowest id when the slots are full: {1, 0, 2} with gun 3 becomes {3, 1,
// 2}, and {4, 1, 3} with fort 5 loses fort 1 and becomes {5, 4, 3}. An id already equipped changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Slots, EquipNow,
    testing::Values(EquipCase{"FortIntoTheFirstEmptySlot", DeblockFort, 3, {1, 0, 0}, {3, 1, 0}},
                    EquipCase{"FortAlreadyEquippedStaysWhereItIs", DeblockFort, 3, {1, 3, 0}, {1, 3, 0}},
                    EquipCase{"FullFortSlotsDropTheLowestId", DeblockFort, 5, {4, 1, 3}, {5, 4, 3}},
                    EquipCase{"GunIntoTheFirstEmptySlot", DeblockGun, 3, {1, 0, 2}, {3, 1, 2}},
                    EquipCase{"FullGunSlotsDropTheLowestId", DeblockGun, 5, {2, 4, 3}, {5, 4, 3}}),
    [](const testing::TestParamInfo<EquipCase>& info) { return std::string(info.param.name); });

TEST_F(UnlockTest, InBattleTheNewGunIsInHandAndTheNewFortOnItsButton)
{
    MapBoard* board = battle(1, 1);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(PublicPopWin::showDeblockingView(DeblockGun, 3, {}));
    press("Btn_confirm");
    ASSERT_NE(board->getGun(), nullptr);
    EXPECT_EQ(board->getGun()->getId(), 3);
    // gunSlotIndex is the slot in hand, so the board's slots and the gun object must agree on gun
    // 3.
    EXPECT_EQ(board->gunSlots[static_cast<std::size_t>(board->gunSlotIndex)], 3);

    ASSERT_TRUE(PublicPopWin::showDeblockingView(DeblockFort, 4, {}));
    press("Btn_confirm");
    // Fort 4 takes the first button and fort 1 moves to the second without a new battle being
    // started.
    EXPECT_EQ(UIGlobal::boardView->fortSlotIds[0], 4);
    EXPECT_EQ(UIGlobal::boardView->fortSlotIds[1], 1);
    EXPECT_FALSE(board->isPaused()) << "both notices sent their close";
}

TEST_F(UnlockTest, TheGuidesNoticeResumesItsBattleOnConfirm)
{
    MapBoard* board = battle(1, 1);
    int resumed = 0;
    ASSERT_TRUE(PublicPopWin::showDeblockingView(DeblockSkill, UnlockAirStrike, [&resumed] { ++resumed; }));
    EXPECT_TRUE(board->isPaused());
    notices.lines.clear();
    press("Btn_confirm");
    EXPECT_EQ(resumed, 1);
    // The notice closes itself here, because the battle scene stays. After a win it goes away with
    // its scene and leaves no such line.
    EXPECT_EQ(notices.lines, std::vector<std::string>{"-PopUnlockView"}) << "nothing new to move on to";
    EXPECT_EQ(director()->getRunningScene()->getTag(), BoardView::kSceneTag);
    EXPECT_FALSE(board->isPaused());
}

TEST_F(UnlockTest, TheBackKeyLeavesForTheMainMenuEvenInBattleWithoutTheCallBack)
{
    battle(1, 1);
    int called = 0;
    ASSERT_TRUE(PublicPopWin::showDeblockingView(DeblockGun, 2, [&called] { ++called; }));
    wait(1);
    pressBack();
    wait(0.3);
    director()->tick(0);
    EXPECT_EQ(director()->getRunningScene()->getTag(), MainView::kSceneTag);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(called, 0);
    EXPECT_EQ(profile()->getGunsEquips(), (std::vector<int>{1, 0, 0})) << "nothing equipped";
    // The level was granted when the notice was shown, so leaving by the back key does not take it
    // away.
    EXPECT_EQ(profile()->getGunLevel(2), 1) << "but the gun is the player's";
}

} // namespace
} // namespace uitest
