#include "engine/content/SpriteFrame.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
    : _texture(texture), _rect(rect), _rotated(rotated), _offset(offset), _originalSize(originalSize)
{
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
{
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect)
{
    return create(texture, rect, false, {}, rect.size);
}

Rect SpriteFrame::getTexelRect() const
{
    if (_rotated)
        return {_rect.origin, Size(_rect.size.height, _rect.size.width)};
    return _rect;
}

AffineTransform SpriteFrame::texelToRect() const
{
    const float x = _rect.origin.x, y = _rect.origin.y;
    // Packers turn a frame a quarter clockwise to store it: its upright left column becomes the stored
    // top row, so rect x follows texel v and rect y follows texel u.
    if (_rotated)
        return {0, 1, 1, 0, -y, -x};
    return {1, 0, 0, -1, -x, y + _rect.size.height};
}

Vec2 SpriteFrame::getTrimOrigin() const
{
    return {(_originalSize.width - _rect.size.width) / 2 + _offset.x,
            (_originalSize.height - _rect.size.height) / 2 + _offset.y};
}

} // namespace engine
