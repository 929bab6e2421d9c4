/*
 * Draws a sprite cut down to a rectangle that depends on a percentage. The setters only store
 * clamped values; getShownRect() computes the rectangle anew for each draw and the sprite's
 * drawFramePart() does the cutting.
 */
#include "engine/content/ProgressTimer.h"

#include "engine/base/Create.h"

#include <algorithm>

namespace engine {

namespace {

Vec2 clamp01(const Vec2& v)
{
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    if (!sprite)
        return nullptr;
    auto* timer = new ProgressTimer();
    return finishCreate(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (!sprite)
        return;
    _sprite = sprite;
    // The size is copied once, so a sprite that later changes size must be set again.
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage)
{
    _percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    _midpoint = clamp01(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    _changeRate = clamp01(rate);
}

Rect ProgressTimer::getShownRect() const
{
    const Size size = getContentSize();
    const float p = _percentage / 100.0f;
    // With change rate r an axis shows 1 - r + r * p of its length.
    auto span = [p](float mid, float rate, float length, float& lo, float& hi) {
        // With midpoint 0.5, rate 1, length 200 and 25 percent the share is 0.25, giving 75 to
        // 125.
        float share = 1 - rate + rate * p;
        lo = (mid - mid * share) * length;
        hi = (mid + (1 - mid) * share) * length;
    };
    float x0, x1, y0, y1;
    span(_midpoint.x, _changeRate.x, size.width, x0, x1);
    span(_midpoint.y, _changeRate.y, size.height, y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform)
{
    // Zero percent draws nothing, even with both change rates at 0, where getShownRect() would
    // still give the whole rectangle.
    if (!_sprite || _percentage <= 0)
        return;
    // The sprite draws as if it were this node, with this node's colour and opacity.
    _sprite->drawFramePart(renderer, transform, getShownRect(), getDisplayedColor(), getDisplayedOpacity());
}

} // namespace engine
