#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/content/SpriteFrame.h"

namespace engine {

/// Frames shown one after another, each for the same delay.
class Animation : public Ref {
public:
    /// `loops` below 1 plays for ever. Null when there are no frames or the delay is not positive.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, int loops = 1);

    const Vector<SpriteFrame*>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delay; }
    int getLoops() const { return _loops; }
    bool isForever() const { return _loops < 1; }
    /// One pass through the frames.
    float getDuration() const { return _delay * float(_frames.size()); }
    /// Put the sprite's previous frame back when the animation stops.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

private:
    Animation(const Vector<SpriteFrame*>& frames, float delay, int loops)
        : _frames(frames), _delay(delay), _loops(loops)
    {
    }

    Vector<SpriteFrame*> _frames;
    float _delay;
    int _loops;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
