/*
 * Checks the simulator's command line and its trace of battle events without playing a battle. The
 * option tests hand an argument list to parseSimArgs and look at either the filled options or the
 * message left in the error string. The trace tests call a TraceWriter's event methods by hand and
 * compare the whole stream as text, so field order and number format are pinned too. The writer
 * appears in two modes: with a stream alone, and with a clock function as well, which adds a
 * seconds stamp and more kinds of lines. Tick, counters, outcome and open popups are then read
 * back from the writer itself.
 */
#include "SimOptions.h"
#include "TraceWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace sim {
namespace {

TEST(SimOptionsTest, ReadsEveryOption)
{
    std::string error;
    // 4294967295 is 2^32 - 1, the largest seed that fits 32 unsigned bits; the refusal test tries
    // the next number up. --screenshot is given twice and its values keep the order of the command
    // line, not of time: 3.5 stays ahead of 0.
    std::optional<SimOptions> options = parseSimArgs(
        {"2-6", "--seed", "4294967295", "--bot", "none", "--profile", "p.xml", "--trace", "t.jsonl", "--map", "m.dat",
         "--max-seconds", "12.5", "--screenshot", "3.5:a.png", "--screenshot", "0:b.png", "--package", "pkg"},
        error);
    // An ASSERT and not an EXPECT, because the lines below dereference the optional, which must
    // not happen when it is empty.
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->all);
    EXPECT_EQ(options->scene, 2);
    EXPECT_EQ(options->stage, 6);
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_EQ(options->bot, BotKind::None);
    EXPECT_EQ(options->profile, "p.xml");
    EXPECT_EQ(options->trace, "t.jsonl");
    EXPECT_EQ(options->map, "m.dat");
    EXPECT_DOUBLE_EQ(options->maxSeconds, 12.5);
    ASSERT_EQ(options->screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(options->screenshots[0].seconds, 3.5);
    EXPECT_EQ(options->screenshots[0].path, "a.png");
    EXPECT_EQ(options->screenshots[1].path, "b.png");
    EXPECT_EQ(options->packageDir, "pkg");
}

TEST(SimOptionsTest, Defaults)
{
    std::string error;
    std::optional<SimOptions> options = parseSimArgs({"1-1"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->seed, 1u);
    EXPECT_EQ(options->bot, BotKind::Basic);
    EXPECT_DOUBLE_EQ(options->maxSeconds, 1800);
    EXPECT_TRUE(options->trace.empty());
    // --seed may go with --all, unlike --trace and --bot, which the refusal test pairs with it.
    ASSERT_TRUE(parseSimArgs({"--all", "--seed", "3"}, error));
    EXPECT_TRUE(parseSimArgs({"--all"}, error)->all);
}

TEST(SimOptionsTest, RefusesWhatItDoesNotUnderstand)
{
    // `says` is a fragment looked for anywhere in the message, so the wording around it can change
    // without breaking a case.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Form alone does not make a stage: 2-6 is accepted above while 2-7 is unknown here, and 1-3
    // is unknown although 1-1 exists. The seeds -1 and 4294967296 lie just outside 32 unsigned
    // bits. "nan" has a case of its own because it compares false with every number, so a plain
    // test for `<= 0` would let it through.
    const std::vector<Case> cases = {
        {{}, "which stage"},
        {{"1-3"}, "unknown stage 1-3"},
        {{"11-1"}, "unknown stage 11-1"},
        {{"0-1"}, "unknown stage 0-1"},
        {{"2-7"}, "unknown stage 2-7"},
        {{"12"}, "SCENE-STAGE"},
        {{"1-x"}, "SCENE-STAGE"},
        {{"1-1", "2-1"}, "one stage only"},
        {{"1-1", "--seed"}, "--seed"},
        {{"1-1", "--seed", "-1"}, "--seed"},
        {{"1-1", "--seed", "4294967296"}, "--seed"},
        {{"1-1", "--bot", "clever"}, "--bot wants none or basic"},
        {{"1-1", "--max-seconds", "0"}, "--max-seconds"},
        {{"1-1", "--max-seconds", "nan"}, "--max-seconds"},
        {{"1-1", "--screenshot", "a.png"}, "--screenshot wants T:PATH"},
        {{"1-1", "--screenshot", "-1:a.png"}, "--screenshot wants T:PATH"},
        {{"1-1", "--screenshot", "2:"}, "--screenshot wants T:PATH"},
        {{"1-1", "--trace"}, "--trace wants a value"},
        {{"1-1", "--fast"}, "unknown option --fast"},
        {{"--all", "1-1"}, "--all takes no stage"},
        {{"--all", "--trace", "t.jsonl"}, "--trace is for a single stage"},
        {{"--all", "--bot", "none"}, "--bot is for a single stage"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args)
            joined += arg + " ";
        SCOPED_TRACE(joined);
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(parseSimArgs(c.args, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(TraceWriterTest, NumbersEventsByTheClockTickAndKeepsTheOutcome)
{
    std::ostringstream out;
    TraceWriter trace(&out);
    trace.onWave(1);
    trace.onBuild(3, 42);
    // Ticks write no line themselves; two of them pass here, so the next line written jumps from t
    // 0 to t 2.
    trace.onClockTick();
    trace.onClockTick();
    trace.onBaseHurt(0, 1000);  // lowered nothing
    trace.onBaseHurt(30, 970);
    trace.onClockTick();
    trace.onWave(2);
    // 970 - 990 = -20: the line reports the full 990 as damage but 0 as the hit points left.
    trace.onBaseHurt(990, -20); // the board clamps right after
    trace.onEnd(false, 0);
    trace.onEnd(false, 0);      // a boss getting through after the base fell
    EXPECT_EQ(out.str(), "{\"t\":0,\"ev\":\"wave\",\"n\":1}\n"
                         "{\"t\":0,\"ev\":\"build\",\"fort\":3,\"cell\":42}\n"
                         "{\"t\":2,\"ev\":\"baseHurt\",\"dmg\":30,\"hp\":970}\n"
                         "{\"t\":3,\"ev\":\"wave\",\"n\":2}\n"
                         "{\"t\":3,\"ev\":\"baseHurt\",\"dmg\":990,\"hp\":0}\n"
                         "{\"t\":3,\"ev\":\"end\",\"won\":false,\"stars\":0}\n");
    EXPECT_TRUE(trace.ended());
    EXPECT_FALSE(trace.won());
    EXPECT_EQ(trace.lastWave(), 2);
    EXPECT_EQ(trace.tick(), 3);
}

TEST(TraceWriterTest, ABattleTraceLeavesOutWhatOnlyASessionTraceHas)
{
    std::ostringstream out;
    TraceWriter trace(&out);
    // None of these five calls writes a line, because this writer was given no clock function.
    trace.onPopup("PopBuyFortMax", true);
    trace.onUpgrade(12, 2);
    trace.onSell(12, 90);
    trace.onGold(-150, 8);
    trace.onScene("BoardView");
    trace.onBuild(1, 12);
    // The mapper turns y over in a frame 1136 high: the skill at y 200 is written as 1136 - 200 =
    // 936, while x stays 100.
    trace.setPixelMapper([](engine::Vec2 p) { return engine::Vec2(p.x, 1136 - p.y); });
    trace.onSkill(1, 100, 200);
    trace.onProp(2, true);
    EXPECT_EQ(out.str(), "{\"t\":0,\"ev\":\"build\",\"fort\":1,\"cell\":12}\n"
                         "{\"t\":0,\"ev\":\"skill\",\"id\":1,\"x\":100,\"y\":936}\n"
                         "{\"t\":0,\"ev\":\"prop\",\"id\":2,\"paid\":true}\n")
        << "skills and props are battle events, skills in screenshot pixels";
    EXPECT_EQ(trace.openPopups(), std::vector<std::string>{"PopBuyFortMax"}) << "kept all the same";
    EXPECT_EQ(trace.skills(), 1);
    EXPECT_EQ(trace.props(), 1);
}

TEST(TraceWriterTest, ASessionTraceStampsEveryLineWithTheClockAndStartsAgainPerScreen)
{
    std::ostringstream out;
    double seconds = 0;
    // The lambda holds `seconds` by reference, so each assignment below moves the writer's clock.
    // The variable is declared before the writer and so outlives it.
    TraceWriter trace(&out, [&seconds] { return seconds; });
    trace.onScene("LoadingScene");
    seconds = 1.0 / 3;
    trace.onScene("BoardView");
    trace.onClockTick();
    trace.onWave(1);
    seconds = 2.5;
    trace.onPopup("PopSetting", true);
    trace.onPopup("PopSetting", false);
    trace.onUpgrade(12, 2);
    trace.onSell(12, 90);
    trace.onGold(-150, 8);
    trace.onGold(25, 0);
    // 100.5 comes out as 101: the position is rounded, not cut off.
    trace.onSkill(1, 100.5f, 200);
    trace.onProp(2, false);
    trace.onEnd(true, 3);
    EXPECT_TRUE(trace.ended());
    EXPECT_EQ(trace.skills(), 1);
    // The reset comes before the scene's own line is written: that line already shows t 0,
    // although the tick stood at 1.
    trace.onScene("BoardView");
    EXPECT_FALSE(trace.ended()) << "a new battle has not ended";
    EXPECT_EQ(trace.tick(), 0);
    EXPECT_EQ(trace.skills(), 0);
    EXPECT_EQ(trace.props(), 0);
    EXPECT_EQ(out.str(), "{\"s\":0.0,\"t\":0,\"ev\":\"scene\",\"name\":\"LoadingScene\"}\n"
                         "{\"s\":0.333,\"t\":0,\"ev\":\"scene\",\"name\":\"BoardView\"}\n"
                         "{\"s\":0.333,\"t\":1,\"ev\":\"wave\",\"n\":1}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"popup\",\"name\":\"PopSetting\",\"open\":true}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"popup\",\"name\":\"PopSetting\",\"open\":false}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"upgrade\",\"cell\":12,\"level\":2}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"sell\",\"cell\":12,\"gold\":90}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"gold\",\"amount\":-150,\"reason\":8}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"gold\",\"amount\":25,\"reason\":0}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"skill\",\"id\":1,\"x\":101,\"y\":200}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"prop\",\"id\":2,\"paid\":false}\n"
                         "{\"s\":2.5,\"t\":1,\"ev\":\"end\",\"won\":true,\"stars\":3}\n"
                         "{\"s\":2.5,\"t\":0,\"ev\":\"scene\",\"name\":\"BoardView\"}\n");
}

TEST(TraceWriterTest, OpenPopupsFollowOpeningsClosingsAndTheScreen)
{
    // A null stream is allowed; the writer still keeps its state.
    TraceWriter trace(nullptr, [] { return 0.0; });
    trace.onPopup("PopSetting", true);
    trace.onPopup("PopExitView", true);
    trace.onPopup("PopSetting", true);
    // Of the two PopSetting entries the later one goes, which leaves the first in its place ahead
    // of PopExitView. Removing the earlier one would turn the order round.
    trace.onPopup("PopSetting", false); // the top one of that name
    EXPECT_EQ(trace.openPopups(), (std::vector<std::string>{"PopSetting", "PopExitView"}));
    trace.onPopup("PopLucky", false);   // never opened
    EXPECT_EQ(trace.openPopups().size(), 2u);
    // The scene went and took its windows with it, but one of them is open over the new one.
    trace.retainPopups({{"PopExitView", 1}, {"BoardView", 1}});
    // The argument pairs names with counts. PopSetting is not among them and is dropped, and
    // BoardView is not added, since it was never an open popup.
    EXPECT_EQ(trace.openPopups(), std::vector<std::string>{"PopExitView"});
}

TEST(TraceWriterTest, AWonBattleKeepsItsStarsWithoutAFile)
{
    TraceWriter trace(nullptr);
    trace.onEnd(true, 3);
    EXPECT_TRUE(trace.won());
    EXPECT_EQ(trace.stars(), 3);
}

} // namespace
} // namespace sim
