#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Animation.h"

namespace engine {

class Sprite;

/// Plays an animation on a sprite: frame i shows from i x delay; with loops the frames repeat, and a
/// for-ever animation never finishes. On a node that is not a sprite it only passes time.
class Animate : public ActionInterval {
public:
    /// Null without an animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    Animate() = default;
    bool init(Animation* animation);
    void showFrame(std::size_t index);

    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    Sprite* _sprite = nullptr;
    std::size_t _shown = SIZE_MAX;
};

} // namespace engine
