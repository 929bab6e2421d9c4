#pragma once

#include "SoundMgr.h"
#include "Sys.h"
#include "UIGlobal.h"
#include "UserData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/content/AnimationCache.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

/// Lets go of every process-wide game and engine object, so a test starts as a fresh process would.
inline void resetGameProcess()
{
    engine::Director::resetInstance();
    engine::AutoreleasePool::getInstance().clear();
    UIGlobal::reset();
    UserData::destroyInstance();
    SoundMgr::destroyInstance();
    Sys::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::AnimationCache::resetInstance();
    engine::AudioEngine::reset();
    engine::FileUtils::resetInstance();
    engine::AutoreleasePool::getInstance().clear();
}
