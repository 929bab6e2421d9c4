#pragma once

#include "engine/base/RefPtr.h"
#include "engine/content/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

/// Shows a share of a sprite as a bar.
///
/// On each axis whose change rate is 1 the shown part grows with the percentage, from the midpoint
/// outwards: midpoint 0 grows from the left (or bottom) edge, 1 from the right (or top), 0.5 from the
/// middle both ways. An axis with change rate 0 is always shown whole.
class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    /// Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    /// Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _changeRate; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }

    /// The shown part in the node's space.
    Rect getShownRect() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer() = default;
    bool initWithSprite(Sprite* sprite);

private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::Bar;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _changeRate{1, 1};
};

} // namespace engine
