/*
 * Shows one sprite frame, cut to a visible rectangle if asked. Textures, file names and texture
 * rectangles are all turned into a SpriteFrame and pass through setSpriteFrame(), which keeps the
 * frame and the node's size in step. Both a plain draw and a partial one go through
 * drawFramePart(), which maps the visible area back to texels.
 */
#include "engine/content/Sprite.h"

#include "engine/base/Create.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/Texture2D.h"
#include "engine/content/TextureCache.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Rect wholeTexture(const Texture2D& texture)
{
    return {0, 0, float(texture.getPixelsWide()), float(texture.getPixelsHigh())};
}

} // namespace

Sprite::Sprite()
{
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create()
{
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->init());
}

Sprite* Sprite::create(std::string_view filename)
{
    return createWithTexture(TextureCache::getInstance()->addImage(filename));
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return texture ? createWithTexture(texture, wholeTexture(*texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    // A null texture gives a null frame, which createWithSpriteFrame() turns into a null sprite.
    return createWithSpriteFrame(SpriteFrame::create(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return nullptr;
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view name)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!init())
        return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    _frame = frame;
    // The untrimmed size is used, so frames of one animation trimmed differently keep the node's
    // size and anchor steady.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(std::string_view name)
{
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture)
{
    if (texture)
        setSpriteFrame(SpriteFrame::create(texture, wholeTexture(*texture)));
}

void Sprite::setTexture(std::string_view filename)
{
    setTexture(TextureCache::getInstance()->addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect)
{
    // Without a current texture the call does nothing. The new frame has no trim, so the content
    // size becomes that of `rect`.
    if (Texture2D* texture = getTexture())
        setSpriteFrame(SpriteFrame::create(texture, rect));
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform)
{
    const Size size = getContentSize();
    drawFramePart(renderer, transform, {0, 0, size.width, size.height}, getDisplayedColor(), getDisplayedOpacity());
}

void Sprite::drawFramePart(Renderer& renderer, const AffineTransform& transform, const Rect& visible,
                           const Color3B& color, std::uint8_t opacity) const
{
    if (!_frame || !_frame->getTexture())
        return;
    const Size size = getContentSize();
    // Texel space -> the trimmed rectangle -> node space, flipped inside the content when asked.
    const Vec2 trim = _frame->getTrimOrigin();
    // The texel mapping applies first and the trim shift second; swapped, a turned or mirrored
    // frame would be shifted along the wrong axis.
    AffineTransform toNode = AffineTransform{1, 0, 0, 1, trim.x, trim.y}.after(_frame->texelToRect());
    // Mirrors across the whole content and not just the trimmed part: in a width of 100, a trimmed
    // part at 10 to 40 lands at 60 to 90, so its margins swap sides too.
    AffineTransform flip{_flippedX ? -1.0f : 1.0f, 0, 0, _flippedY ? -1.0f : 1.0f, _flippedX ? size.width : 0,
                         _flippedY ? size.height : 0};
    toNode = flip.after(toNode);

    // The texels whose node-space image falls inside `visible`.
    const Rect texelRect = _frame->getTexelRect();
    // The mapping consists of quarter turns, mirrors and shifts, so it can be inverted and a
    // rectangle stays an exact rectangle.
    Rect shown = toNode.inverted().apply(visible);
    float x0 = std::max(texelRect.getMinX(), shown.getMinX()), x1 = std::min(texelRect.getMaxX(), shown.getMaxX());
    float y0 = std::max(texelRect.getMinY(), shown.getMinY()), y1 = std::min(texelRect.getMaxY(), shown.getMaxY());
    // Compared before rounding: a frame placed far off (or at NaN) shows nothing instead of overflowing.
    if (!(x1 > x0 && y1 > y0))
        return;
    // The cut snaps to whole texels: for an unflipped, upright frame starting at texel 0, a
    // visible width of 22.4 shows 22 texels. A sliver can round to nothing, hence the second
    // check.
    int ix0 = int(std::lround(x0)), ix1 = int(std::lround(x1)), iy0 = int(std::lround(y0)), iy1 = int(std::lround(y1));
    if (ix1 <= ix0 || iy1 <= iy0)
        return;
    // `toNode` takes coordinates counted from the texture's corner, so a smaller cut stays in
    // place without any change to the transform.
    renderer.drawTexture(*_frame->getTexture(), {ix0, iy0, ix1 - ix0, iy1 - iy0}, transform.after(toNode), color,
                         opacity);
}

} // namespace engine
