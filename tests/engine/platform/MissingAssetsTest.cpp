/*
 * Checks the process-wide record of missing assets: an entry is identified by kind and name
 * together, kept in first-seen order and dropped by a process reset. The return value of record
 * tells a first sighting from a repeat, which lets a caller react only once.
 */
#include "engine/platform/MissingAssets.h"
#include "engine/base/ProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MissingAssets;

class MissingAssetsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetProcess(); }
    void TearDown() override { engine::resetProcess(); }
};

TEST_F(MissingAssetsTest, EachAssetIsRecordedOnceInFirstSeenOrder)
{
    EXPECT_EQ(MissingAssets::report(), "missing assets: none");
    EXPECT_TRUE(MissingAssets::record("sound", "music/mainbg.mp3"));
    EXPECT_TRUE(MissingAssets::record("image", "res/a.png"));
    EXPECT_FALSE(MissingAssets::record("sound", "music/mainbg.mp3"));
    EXPECT_TRUE(MissingAssets::record("frame", "res/a.png")) << "the same name of another kind is another asset";

    using Entry = MissingAssets::Entry;
    EXPECT_EQ(MissingAssets::entries(),
              (std::vector<Entry>{{"sound", "music/mainbg.mp3"}, {"image", "res/a.png"}, {"frame", "res/a.png"}}));
    // The repeated sound is not counted, so four calls give three entries. There is no line break
    // after the last one.
    EXPECT_EQ(MissingAssets::report(), "missing assets: 3\n"
                                       "  sound music/mainbg.mp3\n"
                                       "  image res/a.png\n"
                                       "  frame res/a.png");
    engine::resetProcess();
    EXPECT_TRUE(MissingAssets::entries().empty());
    EXPECT_TRUE(MissingAssets::record("sound", "music/mainbg.mp3")) << "cleared means forgotten";
}

// Four threads record the same 50 names, which makes 200 calls. Exactly 50 may return true, so
// checking for an entry and adding it must be one step: two threads that both saw a name as new
// would push the count above 50.
TEST_F(MissingAssetsTest, ConcurrentRecordsKeepOneEntryPerAsset)
{
    std::vector<std::thread> threads;
    std::atomic<int> firsts{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                firsts += MissingAssets::record("image", "img" + std::to_string(i)) ? 1 : 0;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(firsts.load(), 50);
    EXPECT_EQ(MissingAssets::entries().size(), 50u);
}

} // namespace
