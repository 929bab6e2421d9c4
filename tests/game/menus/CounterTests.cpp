/*
 * Checks that the gold and star labels of PopGoldView keep up with the player's profile. One test
 * feeds amounts straight to the digit grouping; the others run the main menu, pick its counter out
 * of the root node and change UserData directly. Labels are read right after each change with no
 * frame ticked, so the update has to arrive synchronously.
 */
#include "../ui/UiFixture.h"

#include "MainView.h"
#include "Pay.h"
#include "PopGoldView.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/ui/TextAtlas.h"

namespace uitest {
namespace {

// A missing label yields a text that no case expects, so the comparison fails readably instead of
// crashing on null.
std::string labelOf(const PopGoldView* counter, const char* name)
{
    auto* label = counter->find<engine::ui::TextAtlas>(name);
    return label ? label->getString() : "(no label)";
}

PopGoldView* menuCounter()
{
    BaseUI* menu = UIGlobal::mainView;
    if (!menu || !menu->rootNode)
        return nullptr;
    for (engine::Node* child : menu->rootNode->getChildren())
        if (auto* counter = dynamic_cast<PopGoldView*>(child))
            return counter;
    return nullptr;
}

TEST(CounterDigits, GroupsOfThreeFromTheRight)
{
    // Colons part the thousands, and a negative amount shows as 0.
    const std::pair<int, const char*> cases[] = {{0, "0"},         {100, "100"},         {999, "999"},
                                                 {1234, "1:234"},  {2500, "2:500"},      {12500, "12:500"},
                                                 {999999, "999:999"}, {1000000, "1:000:000"}, {-5, "0"}};
    for (const auto& [gold, text] : cases)
        EXPECT_EQ(PopGoldView::groupDigits(gold), text) << gold;
}

TEST_F(UiTest, TheMenuCounterFollowsGoldAndStarsChangedElsewhere)
{
    run(MainView::scene(false, 0));
    PopGoldView* counter = menuCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(labelOf(counter, "gold_fnt"), "100");
    EXPECT_EQ(labelOf(counter, "star_fnt"), "0");

    UserData* profile = UserData::getInstance();
    // The new profile holds 100, so this makes 7500, and the 5000 spent below leaves 2500.
    profile->addGold(7400); // an achievement's reward
    EXPECT_EQ(labelOf(counter, "gold_fnt"), "7:500");
    ASSERT_TRUE(Pay::orderByGold(PopBuyType::Props, 1, 1)); // a prop bought in battle, 5000 gold
    EXPECT_EQ(labelOf(counter, "gold_fnt"), "2:500");
    profile->addStars(3); // a star prize of the lucky wheel
    EXPECT_EQ(labelOf(counter, "star_fnt"), "3");
}

TEST_F(UiTest, ACounterGoingAwayLeavesTheOthersListening)
{
    run(MainView::scene(false, 0));
    PopGoldView* kept = menuCounter();
    ASSERT_NE(kept, nullptr);
    {
        // The handle keeps this counter alive past removeFromParent until the closing brace. Gold
        // added after that must still reach the first counter: 100 + 5 + 5 = 110.
        engine::RefPtr<PopGoldView> other(PopGoldView::create());
        ASSERT_NE(other, nullptr);
        UIGlobal::mainView->addChild(other.get());
        UserData::getInstance()->addGold(5);
        EXPECT_EQ(labelOf(other.get(), "gold_fnt"), "105");
        other->removeFromParent();
    }
    UserData::getInstance()->addGold(5);
    EXPECT_EQ(labelOf(kept, "gold_fnt"), "110");
}

} // namespace
} // namespace uitest
