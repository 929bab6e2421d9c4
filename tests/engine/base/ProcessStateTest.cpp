/*
 * Checks the slots that hold one object per process and the reset that ends them all. A slot makes
 * its object on first use, and resetProcess ends live objects newest first, after which the next
 * use makes a new one. The test types write to a shared list as they are destroyed, and the tests
 * compare that list with the expected order.
 */
#include "engine/base/ProcessState.h"

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Names in the order of destruction, shared by all tests here and emptied in SetUp.
std::vector<std::string> ended;

struct Plain {
    explicit Plain(std::string n) : name(std::move(n)) {}
    ~Plain() { ended.push_back(name); }
    std::string name;
};

// Held by reference count, so its entry appears when the last holder lets go, which may be after
// the reset.
struct Counted : engine::Ref {
    ~Counted() override { ended.push_back("counted"); }
};

// The text given to a slot is the name liveProcessObjects reports for it.
engine::ProcessSlot<Plain> first("first");
engine::ProcessSlot<Plain> second("second");
engine::ProcessSlot<Plain> lateComer("late comer");
engine::ProcessSlot<Counted> counted("counted");

// The maker runs only while the slot is empty; otherwise the existing object comes back.
Plain* getFirst() { return first.get([] { return std::make_unique<Plain>("first"); }); }
Plain* getSecond() { return second.get([] { return std::make_unique<Plain>("second"); }); }

int restores = 0;
// Registers a function that each reset runs, with no object behind it.
const engine::ProcessStatic countRestores("restore counter", [] { ++restores; });

class ProcessStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Reset comes first: objects it ends add their names to the list, which must be empty when
        // the test starts.
        engine::resetProcess();
        ended.clear();
    }
    void TearDown() override { engine::resetProcess(); }
};

TEST_F(ProcessStateTest, ObjectsEndNewestFirstAndAreMadeAgainOnNextUse)
{
    Plain* a = getFirst();
    getSecond();
    EXPECT_EQ(getFirst(), a) << "one object per slot";
    EXPECT_EQ(engine::liveProcessObjects(), (std::vector<std::string>{"first", "second"}));

    engine::resetProcess();
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(engine::liveProcessObjects().empty());
    // existing() looks without making, so the slot stays empty until getFirst fills it again.
    EXPECT_EQ(first.existing(), nullptr);
    EXPECT_NE(getFirst(), nullptr);
    EXPECT_EQ(engine::liveProcessObjects(), std::vector<std::string>{"first"});
}

TEST_F(ProcessStateTest, AnObjectMadeWhileAnotherEndsIsEndedByTheSameReset)
{
    // The second function runs when the reset ends the object. Here it fills another slot in the
    // middle of the reset, and that newcomer has to go in the same pass instead of being left
    // over.
    second.get([] { return std::make_unique<Plain>("second"); },
               [](Plain&) { lateComer.get([] { return std::make_unique<Plain>("late comer"); }); });
    engine::resetProcess();
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "late comer"}));
    EXPECT_EQ(lateComer.existing(), nullptr);
    EXPECT_TRUE(engine::liveProcessObjects().empty());
}

TEST_F(ProcessStateTest, WindingDownRunsWhileTheObjectIsStillReachable)
{
    // Static so that the lambda can write to it without a capture.
    static bool reachable = false;
    first.get([] { return std::make_unique<Plain>("first"); },
              [](Plain& object) { reachable = first.existing() == &object; });
    engine::resetProcess();
    EXPECT_TRUE(reachable);
}

TEST_F(ProcessStateTest, EngineObjectsAreReleasedNotDeleted)
{
    const std::size_t before = engine::Ref::liveCount();
    // Two holders now: the slot and `held`. The reset gives up only the slot's reference.
    engine::RefPtr<Counted> held = counted.get([] { return engine::adopt(new Counted()); });
    engine::resetProcess();
    EXPECT_TRUE(ended.empty()) << "a holder outside keeps it alive";
    EXPECT_EQ(counted.existing(), nullptr);
    // Drops the last reference, and only now does the destructor run.
    held = nullptr;
    EXPECT_EQ(ended, std::vector<std::string>{"counted"});
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(ProcessStateTest, StaticsAreRestoredAtEveryReset)
{
    // Compared with a starting count, because SetUp and earlier tests have already raised it by
    // their own resets.
    const int before = restores;
    engine::resetProcess();
    engine::resetProcess();
    EXPECT_EQ(restores, before + 2);
}

TEST_F(ProcessStateTest, AFailedMakeLeavesNothingAndTheNextUseTriesAgain)
{
    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    EXPECT_THROW(first.get([]() -> std::unique_ptr<Plain> { throw std::runtime_error("no file"); }),
                 std::runtime_error);
    EXPECT_EQ(first.existing(), nullptr);
    EXPECT_TRUE(engine::liveProcessObjects().empty());
    // Succeeds with a different maker, so the failed attempt has not blocked the slot.
    EXPECT_NE(getFirst(), nullptr);
}

TEST_F(ProcessStateTest, AMakerAskingForItsOwnObjectFailsLoudly)
{
    // Turns a failed engine assertion into an exception, which the test can then catch.
    engine::ThrowingAsserts asserts;
    EXPECT_THROW(first.get([] {
        // Asks for the slot that is being filled; without a check this would call the maker again
        // without end.
        getFirst();
        return std::make_unique<Plain>("never");
    }),
                 engine::AssertionError);
    EXPECT_EQ(first.existing(), nullptr);
}

} // namespace
