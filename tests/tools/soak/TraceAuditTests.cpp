// The soak's check of a trace's accounting, on small hand-written traces.
#include "TraceAudit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace soak {
namespace {

// Runs the audit over a trace held in memory. The result has one string per fault, and an empty
// list means that the accounts add up.
std::vector<std::string> audit(const std::string& trace)
{
    std::istringstream in(trace);
    return auditTrace(in);
}

const std::string kScene = R"({"s":0.0,"t":0,"ev":"scene","name":"BoardView"})" "\n";

// The kind decides what the audit lets pass later: 23 and 44 each loosen a check. The time stamps
// of these helpers are fixed, so a passing trace may even run backwards, from s 7.0 to 5.0 when a
// spawn follows a hurt.
std::string spawn(int id, int kind = 1)
{
    return R"({"s":5.0,"t":1,"ev":"spawn","id":)" + std::to_string(id) + R"(,"kind":)" + std::to_string(kind) +
           R"(,"cell":3})" "\n";
}
std::string kill(int id) { return R"({"s":6.0,"t":9,"ev":"kill","id":)" + std::to_string(id) + R"(,"gold":10})" "\n"; }
std::string escape(int id) { return R"({"s":6.0,"t":9,"ev":"escape","id":)" + std::to_string(id) + "}\n"; }
// `hp` is what remains after the blow, so hurt(10, 90) means that the base had 100 before it.
std::string hurt(int damage, int hp)
{
    return R"({"s":7.0,"t":20,"ev":"baseHurt","dmg":)" + std::to_string(damage) + R"(,"hp":)" + std::to_string(hp) + "}\n";
}
std::string end(bool won, int stars)
{
    return R"({"s":9.0,"t":40,"ev":"end","won":)" + std::string(won ? "true" : "false") + R"(,"stars":)" +
           std::to_string(stars) + "}\n";
}
const std::string kRepair = R"({"s":8.0,"t":30,"ev":"prop","id":3,"paid":false})" "\n";

TEST(TraceAudit, BattlesThatAddUpPass)
{
    EXPECT_EQ(audit(""), std::vector<std::string>());
    EXPECT_EQ(audit(kScene + spawn(1) + spawn(2) + kill(2) + escape(1) + hurt(10, 90) + hurt(5, 85) + end(true, 2)),
                std::vector<std::string>());
    // The last blow takes the base below 0; the board books 0.
    EXPECT_EQ(audit(kScene + hurt(10, 90) + hurt(200, 0) + end(false, 0)), std::vector<std::string>());
    // A repair prop or a repair crate (44, whole again once shot) may make the base whole: the next hurt
    // takes from its full hit points.
    EXPECT_EQ(audit(kScene + hurt(10, 90) + hurt(10, 80) + kRepair + hurt(10, 90) + hurt(5, 85)), std::vector<std::string>());
    // 80 followed by 90 after a blow of 10 only works from a full 100. The crate's spawn alone
    // permits it, without a kill line, and the permission survives the blow in between.
    EXPECT_EQ(audit(kScene + hurt(10, 90) + spawn(1, 44) + hurt(10, 80) + hurt(10, 90)), std::vector<std::string>());
    // A boss (23) that reaches its goal wins for the enemy while the base still stands.
    EXPECT_EQ(audit(kScene + spawn(1, 23) + hurt(10, 90) + end(false, 0)), std::vector<std::string>());
    // A new screen begins a new battle: its enemies count from 1 again.
    EXPECT_EQ(audit(kScene + spawn(1) + kill(1) + kScene + spawn(1) + escape(1)), std::vector<std::string>());
}

TEST(TraceAudit, EachFaultIsNamedWithItsLine)
{
    // Several cases are near twins of passing ones. Crate 43 repairs nothing where 44 does, and a
    // boss that was killed no longer excuses a loss at 90 hit points. After a repair, 85 fits
    // neither 90 - 10 = 80 nor 100 - 10 = 90.
    const struct {
        std::string trace;
        std::string fault;
    } cases[] = {
        {kScene + kill(1), "trace line 2: kill of enemy 1, which never joined the board"},
        {kScene + spawn(1) + kill(1) + escape(1), "trace line 4: escape of enemy 1, which had already been killed or escaped"},
        {kScene + spawn(1) + spawn(3), "trace line 3: spawn 3 where 2 was next"},
        {kScene + spawn(1) + kScene + kill(1), "trace line 4: kill of enemy 1, which never joined the board"},
        {kScene + hurt(10, 90) + hurt(10, 85), "trace line 3: the base had 90 hit points, took 10 and has 85"},
        {kScene + hurt(0, 90), "trace line 2: baseHurt by 0"},
        {kScene + hurt(10, -5), "trace line 2: the base is left with -5 hit points"},
        {kScene + hurt(10, 90) + end(false, 0), "trace line 3: lost with the base at 90 hit points"},
        {kScene + spawn(1, 23) + kill(1) + hurt(10, 90) + end(false, 0), "trace line 5: lost with the base at 90 hit points"},
        {kScene + hurt(10, 90) + spawn(1, 43) + hurt(10, 90), "trace line 4: the base had 90 hit points, took 10 and has 90"},
        {kScene + hurt(10, 90) + kRepair + hurt(10, 85), "trace line 4: the base had 90 hit points, took 10 and has 85"},
        {kScene + hurt(100, 0) + end(true, 3), "trace line 3: won with the base at 0 hit points"},
        {kScene + end(true, 0), "trace line 2: won with 0 stars"},
        {kScene + end(false, 0) + end(false, 0), "trace line 3: a second end of the battle"},
        {kScene + R"({"s":1,"t":0,"ev":"spawn","id":1})" "\n", "trace line 2: spawn without a number \"kind\""},
        {"{\"ev\":\"wave\"}\n", "trace line 1: not an event line: {\"ev\":\"wave\"}"},
        {"half a li\n", "trace line 1: not an event line: half a li"},
    };
    // Comparing the whole list also catches a fault that drags a second message along with it.
    for (const auto& c : cases)
        EXPECT_EQ(audit(c.trace), std::vector<std::string>{c.fault}) << c.trace;
}

} // namespace
} // namespace soak
