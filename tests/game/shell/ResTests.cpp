/*
 * Checks how numbered sprite frames turn into sprites, animations and animate actions. The fixture
 * puts frames from one in-memory texture into the shared frame cache; the tests collect them by
 * prefix through Res and pass the resulting list to its create functions. Results are compared by
 * pointer with the cache contents, and MissingAssets shows which gaps count as errors.
 */
#include "Res.h"

#include "../GameProcessReset.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Animate.h"
#include "engine/content/Animation.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/Sprite.h"
#include "engine/content/SpriteFrame.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetGameProcess();
        texture = engine::Texture2D::create(engine::Image(64, 64), "sheet.png");
    }
    void TearDown() override
    {
        // Lets go of the texture before the reset, so that the fixture holds no engine object
        // while the process is torn down.
        texture = nullptr;
        resetGameProcess();
    }

    // A prefix "boom_" and number 1 give the cache name "boom_1.png". All frames have the same
    // texture and rectangle, so only their pointers tell them apart.
    void addFrames(const std::string& prefix, std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, 8, 8)), prefix + std::to_string(n) + ".png");
    }

    engine::RefPtr<engine::Texture2D> texture;
};

TEST_F(ResTest, FramesAreReadInOrderUpToTheFirstMissingNumber)
{
    // Number 4 is left out on purpose: reading takes 1, 2 and 3, stops at 4 and never gets to 5,
    // hence a size of 3.
    addFrames("boom_", {1, 2, 3, 5});
    Res::Frames frames = Res::createFramesWithFrameName("boom_");
    ASSERT_EQ(frames.size(), 3u);
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(frames.at(0), cache->findSpriteFrame("boom_1.png"));
    EXPECT_EQ(frames.at(2), cache->findSpriteFrame("boom_3.png"));
    EXPECT_TRUE(engine::MissingAssets::entries().empty()) << "the end of a sequence is not a missing asset";
}

TEST_F(ResTest, ASequenceWithoutItsFirstFrameIsEmptyAndReported)
{
    addFrames("late_", {2, 3});
    // Counting starts at 1, so the cached frames 2 and 3 are not found. Unlike a gap at the end, a
    // missing first frame is recorded.
    Res::Frames frames = Res::createFramesWithFrameName("late_");
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(engine::MissingAssets::entries(), (std::vector<engine::MissingAssets::Entry>{{"frame", "late_1.png"}}));
    // An empty list gives null from each create function, so callers have to check the result.
    EXPECT_EQ(Res::getFirstFrame(frames), nullptr);
    EXPECT_EQ(Res::createSpriteWithFrames(frames), nullptr);
    EXPECT_EQ(Res::createAnimationWithFrames(frames, 0.05f, 1), nullptr);
    EXPECT_EQ(Res::createAnimateWithFrames(frames, "late", 0.05f, 1), nullptr);
    // The failed build must leave no entry under its name.
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("late"), nullptr);
}

TEST_F(ResTest, AMissingSheetGivesNoFrames)
{
    // Only the sheet is reported; the frames that could not come from it add no entries of their
    // own.
    Res::Frames frames = Res::createFramesWithPList("res/nowhere.plist", "boom_");
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(engine::MissingAssets::entries(),
              (std::vector<engine::MissingAssets::Entry>{{"sheet", "res/nowhere.plist"}}));
}

TEST_F(ResTest, SpriteAndAnimationAreBuiltFromTheFrames)
{
    addFrames("fire_", {1, 2, 3, 4});
    Res::Frames frames = Res::createFramesWithFrameName("fire_");
    engine::Sprite* sprite = Res::createSpriteWithFrames(frames);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), frames.at(0));

    engine::Animation* animation = Res::createAnimationWithFrames(frames, 0.05f, 3);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getFrames().size(), 4u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.05f);
    EXPECT_EQ(animation->getLoops(), 3);
}

TEST_F(ResTest, ANamedAnimationIsBuiltOnceAndThenTakenFromTheCache)
{
    addFrames("smoke_", {1, 2});
    // The name is the key in the animation cache, and this first call fills it.
    engine::Animate* first = Res::createAnimateWithFrames(Res::createFramesWithFrameName("smoke_"), "smoke", 0.05f, 1);
    ASSERT_NE(first, nullptr);
    engine::Animation* cached = engine::AnimationCache::getInstance()->getAnimation("smoke");
    ASSERT_EQ(first->getAnimation(), cached);

    // Later callers get the cached animation even without frames of their own.
    engine::Animate* again = Res::createAnimateWithFrames({}, "smoke", 0.1f, 2);
    ASSERT_NE(again, nullptr);
    // The same pointer shows that the other delay and loop count passed here did not lead to a
    // second animation.
    EXPECT_EQ(again->getAnimation(), cached);

    // A null name bypasses the cache, so a separate animation is built although "smoke" is already
    // there.
    engine::Animate* unnamed = Res::createAnimateWithFrames(Res::createFramesWithFrameName("smoke_"), nullptr, 0.05f, 1);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_NE(unnamed->getAnimation(), cached);
}

} // namespace
