/*
 * Turns numbered sprite frames into sprites, animations and actions, and makes sprites for effects
 * that only show. A frame list is collected first, after loading its sheet if need be, and the
 * other functions build on that list. Failure travels as an empty list and becomes null in the
 * next step. Sheets and animations stay in the engine's caches; the state kept here is the set of
 * effect pictures already asked for.
 */
#include "Res.h"

#include "engine/base/ProcessState.h"
#include "engine/content/Animate.h"
#include "engine/content/Animation.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/Sprite.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/scene/Director.h"

#include <functional>
#include <set>
#include <string>

namespace {

/// Pictures of effects asked for while effects were not shown: asking again would change nothing.
std::set<std::string, std::less<>> askedEffectPictures;
const engine::ProcessStatic restoreAskedEffectPictures("Res asked effect pictures", [] { askedEffectPictures.clear(); });

} // namespace

bool Res::effectsShown()
{
    return engine::Director::getInstance()->areFramesDrawn();
}

engine::Sprite* Res::createEffectSprite(std::string_view file)
{
    if (effectsShown())
        return engine::Sprite::create(file);
    // The set's transparent comparison lets it be searched with the string_view itself; a string
    // is built only for a new name.
    if (askedEffectPictures.find(file) == askedEffectPictures.end()) {
        static_cast<void>(engine::TextureCache::getInstance()->addImage(file));
        // Remembered whether or not the picture loaded, so a missing one is not asked for again.
        askedEffectPictures.emplace(file);
    }
    return nullptr;
}

Res::Frames Res::createFramesWithFrameName(std::string_view prefix)
{
    return engine::SpriteFrameCache::getInstance()->getNumberedFrames(prefix);
}

Res::Frames Res::createFramesWithPList(std::string_view plist, std::string_view prefix)
{
    // Enemies ask for their sheet at every turn: read it the first time only.
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->isSpriteFramesWithFileLoaded(plist)) {
        if (!engine::FileUtils::getInstance()->isFileExist(plist)) {
            engine::MissingAssets::record("sheet", plist);
            return {};
        }
        cache->addSpriteFramesWithFile(plist);
    }
    // Only the prefix is passed on, not the sheet, so two sheets should not share a prefix.
    return createFramesWithFrameName(prefix);
}

engine::SpriteFrame* Res::getFirstFrame(const Frames& frames) { return frames.empty() ? nullptr : frames.front(); }

engine::Sprite* Res::createSpriteWithFrames(const Frames& frames)
{
    engine::SpriteFrame* first = getFirstFrame(frames);
    return first ? engine::Sprite::createWithSpriteFrame(first) : nullptr;
}

engine::Animation* Res::createAnimationWithFrames(const Frames& frames, float secondsPerFrame, int loops)
{
    return frames.empty() ? nullptr : engine::Animation::createWithSpriteFrames(frames, secondsPerFrame, loops);
}

engine::Animate* Res::createAnimateWithFrames(const Frames& frames, const char* cacheName, float secondsPerFrame,
                                              int loops)
{
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (cacheName) {
        // A cached animation wins over the arguments: frames, timing and loops are then ignored,
        // so one name must stand for one sequence with one timing.
        if (engine::Animation* cached = cache->getAnimation(cacheName))
            return engine::Animate::create(cached);
    }
    engine::Animation* animation = createAnimationWithFrames(frames, secondsPerFrame, loops);
    // Leaves before the cache is touched, so a name is not tied to a null animation.
    if (!animation)
        return nullptr;
    if (cacheName)
        cache->addAnimation(animation, cacheName);
    return engine::Animate::create(animation);
}
