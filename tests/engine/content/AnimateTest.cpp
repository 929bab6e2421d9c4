/*
 * Plays frame animations on a sprite in a running scene and checks which frame shows after each
 * step of time. The director's tick is the only clock, so every frame change comes at a known
 * moment. The tests cover loops, restoring the first look, endless play, refused input, the cache
 * by name and cloned actions.
 */
#include "TestPackage.h"

#include "engine/actions/Actions.h"
#include "engine/base/ProcessState.h"
#include "engine/content/Animate.h"
#include "engine/content/Animation.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace {

using engine::Animate;
using engine::Animation;
using engine::Director;
using engine::SpriteFrame;

/// Frames of one texture, each a different column, and a sprite on a running scene to play them on.
class AnimateTest : public TestPackage {
protected:
    // Base class first, then the reset, so that the texture, frames and scene are made in a fresh
    // process; TearDown goes the other way round.
    void SetUp() override
    {
        TestPackage::SetUp();
        engine::resetProcess();
        engine::Texture2D* texture = engine::Texture2D::create(coordinateImage(8, 2));
        // Four frames of 2 by 2 side by side, at x = 0, 2, 4 and 6, filling the 8 by 2 image.
        for (int i = 0; i < 4; ++i)
            _frames.pushBack(SpriteFrame::create(texture, {float(2 * i), 0, 2, 2}));
        _scene = engine::Scene::create();
        Director::getInstance()->runWithScene(_scene.get());
        // A tick of zero seconds lets the director act on the new scene without using up any time.
        Director::getInstance()->tick(0);
        // Starts on frame 3, which firstThree() leaves out, so the original look cannot be
        // mistaken for a frame of the animation.
        _sprite = engine::Sprite::createWithSpriteFrame(_frames.at(3));
        _scene->addChild(_sprite.get());
    }
    void TearDown() override
    {
        // The fixture's own references go before the reset, so they do not keep engine objects
        // alive past it.
        _sprite = nullptr;
        _scene = nullptr;
        _frames.clear();
        engine::resetProcess();
        TestPackage::TearDown();
    }
    /// Index of the frame the sprite shows.
    int shown() const
    {
        for (std::size_t i = 0; i < _frames.size(); ++i)
            if (_sprite->isFrameDisplayed(_frames.at(i)))
                return int(i);
        // No frame matches; -1 can never equal an expected index.
        return -1;
    }
    engine::Vector<SpriteFrame*> firstThree() const
    {
        return {_frames.at(0), _frames.at(1), _frames.at(2)};
    }

    engine::Vector<SpriteFrame*> _frames;
    engine::RefPtr<engine::Scene> _scene;
    engine::RefPtr<engine::Sprite> _sprite;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayAcrossLoops)
{
    Animation* animation = Animation::createWithSpriteFrames(firstThree(), 0.1f, 2);
    ASSERT_NE(animation, nullptr);
    Animate* animate = Animate::create(animation);
    // 3 frames of 0.1 s, played twice: 0.6 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    _sprite->runAction(animate);
    EXPECT_EQ(shown(), 0);  // the first frame at once
    // The third tick wraps to frame 0 for the second loop. The sixth reaches 0.6 s, where the
    // animation ends on frame 2 without wrapping again.
    const int expected[] = {1, 2, 0, 1, 2, 2};  // after each 0.1 s; the last frame stays at the end
    for (int frame : expected) {
        Director::getInstance()->tick(0.1f);
        EXPECT_EQ(shown(), frame);
    }
    EXPECT_EQ(_sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked)
{
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        // Puts the sprite back on frame 3, so both rounds begin with the same original to restore.
        _sprite->setSpriteFrame(_frames.at(3));
        Animation* animation = Animation::createWithSpriteFrames(firstThree(), 0.1f);
        animation->setRestoreOriginalFrame(restore);
        _sprite->runAction(Animate::create(animation));
        // Past the full 0.3 s, so the animation has ended and any restoring has been done.
        Director::getInstance()->tick(0.35f);
        EXPECT_EQ(shown(), restore ? 3 : 2);
    }
}

TEST_F(AnimateTest, ForeverKeepsCyclingAndCanBeStopped)
{
    // A loop count of -1 means no end, so the action is still running after seven ticks, more than
    // two full rounds.
    Animation* animation = Animation::createWithSpriteFrames(firstThree(), 0.05f, -1);
    engine::Action* action = _sprite->runAction(Animate::create(animation));
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        Director::getInstance()->tick(0.05f);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(_sprite->getNumberOfRunningActions(), 1u);
    _sprite->stopAction(action);
    EXPECT_EQ(_sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, EmptyOrTimelessAnimationsAreRefused)
{
    // Refusal is a null result: for no frames, for a delay of zero, which would give a duration of
    // zero, and for no animation.
    EXPECT_EQ(Animation::createWithSpriteFrames({}, 0.1f), nullptr);
    EXPECT_EQ(Animation::createWithSpriteFrames(firstThree(), 0), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, CacheHandsBackTheAnimationByName)
{
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    Animation* animation = Animation::createWithSpriteFrames(firstThree(), 0.12f, -1);
    cache->addAnimation(animation, "slowDown");
    // Draining the pool drops references that are only waiting for release, so the cache must hold
    // its own for the animation to survive.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(cache->getAnimation("slowDown"), animation);
    EXPECT_EQ(cache->getAnimation("other"), nullptr);
    cache->removeAnimation("slowDown");
    EXPECT_EQ(cache->getAnimation("slowDown"), nullptr);
}

TEST_F(AnimateTest, CloneOfASequenceReplaysOnAnotherSprite)
{
    Animation* animation = Animation::createWithSpriteFrames(firstThree(), 0.1f);
    // The copy is made from an action that never ran, and RefPtr keeps it until the sequence takes
    // it.
    engine::RefPtr<engine::Action> copy = Animate::create(animation)->clone();
    engine::RefPtr<engine::Sprite> other = engine::Sprite::createWithSpriteFrame(_frames.at(3));
    _scene->addChild(other.get());
    // clone() is held here as a plain Action, while the sequence needs one with a duration, hence
    // the cast.
    other->runAction(engine::Sequence::create(static_cast<engine::FiniteTimeAction*>(copy.get()),
                                              engine::RemoveSelf::create()));
    // 0.25 s lies within the third frame, which shows from 0.2 to 0.3 s.
    Director::getInstance()->tick(0.25f);
    EXPECT_TRUE(other->isFrameDisplayed(_frames.at(2)));
    Director::getInstance()->tick(0.1f);
    // The tick before already passes 0.3 s; this one leaves room for the removal that follows in
    // the sequence.
    Director::getInstance()->tick(0.1f);
    // `other` still holds the sprite, so it can be asked for its parent after leaving the scene.
    EXPECT_EQ(other->getParent(), nullptr);
}

} // namespace
