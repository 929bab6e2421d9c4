/*
 * Resolves an image name to a sprite frame and draws that frame over a rectangle. Drawing goes
 * through slices(), which pairs parts of the picture with parts of the area, plainly or as up to
 * nine pieces, and applies the fill share. draw() then turns each piece into a rectangle of whole
 * texels and a transform to the screen. Without a frame there are no pieces and nothing is drawn,
 * so callers need not check for a failed load.
 */
#include "engine/ui/ImageRenderer.h"

#include "engine/base/Log.h"
#include "engine/content/SpriteFrameCache.h"
#include "engine/content/TextureCache.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Splits a length into three parts whose ends keep their size unless the whole is too short for them.
struct Span {
    float start;
    float middle;
    float end;
};

Span split(float whole, float start, float end)
{
    // Ends too long for the whole shrink in proportion and leave no middle: a whole of 30 with
    // ends of 40 and 20 gives 20, 0 and 10.
    if (start + end > whole && start + end > 0) {
        float shrink = whole / (start + end);
        return {start * shrink, 0.0f, end * shrink};
    }
    return {start, whole - start - end, end};
}

// The part of `slice` whose destination lies within [from, to] horizontally.
std::optional<ImageRenderer::Slice> cropX(const ImageRenderer::Slice& slice, float from, float to)
{
    float left = std::max(from, slice.destination.getMinX());
    float right = std::min(to, slice.destination.getMaxX());
    if (right <= left)
        return std::nullopt;
    float width = slice.destination.size.width;
    // Source and destination are cut in the same ratio: 50 source units over 100 points give 0.5,
    // so keeping the first 30 points keeps 15 source units.
    float sourcePerPoint = width > 0 ? slice.source.size.width / width : 0;
    ImageRenderer::Slice cropped = slice;
    cropped.destination.origin.x = left;
    cropped.destination.size.width = right - left;
    cropped.source.origin.x += (left - slice.destination.getMinX()) * sourcePerPoint;
    cropped.source.size.width = (right - left) * sourcePerPoint;
    return cropped;
}

} // namespace

bool ImageRenderer::load(const ImageSource& source, std::string_view owner)
{
    // The source is stored even when the load fails, but the old frame goes first, so a failed
    // load does not leave the previous picture showing.
    _source = source;
    _frame.reset();
    // Counts as success, so optional pictures left out do not make Button::loadTextures() report a
    // failure.
    if (source.empty())
        return true;
    if (source.isFile()) {
        if (Texture2D* texture = TextureCache::getInstance()->addImage(source.name))
            _frame = SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
    } else {
        _frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(source.name);
    }
    if (!_frame) {
        log("ui: %.*s: no %s \"%s\"", static_cast<int>(owner.size()), owner.data(),
            source.isFile() ? "image file" : "sprite frame", source.name.c_str());
        return false;
    }
    return true;
}

void ImageRenderer::clear()
{
    _source = {};
    _frame.reset();
}

Size ImageRenderer::size() const
{
    return _frame ? _frame->getOriginalSize() : Size();
}

std::vector<ImageRenderer::Slice> ImageRenderer::slices(const Rect& area, float fill, bool fromRight) const
{
    std::vector<Slice> pieces;
    if (!_frame || area.size.width <= 0 || area.size.height <= 0)
        return pieces;
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (_capInsets && fill < 1.0f) {
        // A sliced bar is a shorter bar with both its ends, not a cut one.
        float keep = area.size.width * fill;
        // With a width of 200 and a fill of 0.25 the bar is laid out over 50 points, starting 150
        // further right when it fills from the right. The nested call has the default fill of 1,
        // so it does not recurse again.
        Rect filled(fromRight ? area.getMaxX() - keep : area.getMinX(), area.getMinY(), keep, area.size.height);
        return slices(filled);
    }
    const Size picture = size();
    if (!_capInsets) {
        pieces.push_back({Rect(Vec2(), picture), area});
    } else {
        // The centre rectangle, kept inside the picture.
        float cx = std::clamp(_capInsets->origin.x, 0.0f, picture.width);
        float cy = std::clamp(_capInsets->origin.y, 0.0f, picture.height);
        // The size is limited by what is left beyond the origin, so the edges below do not run
        // backwards even when the insets exceed the picture.
        float cw = std::clamp(_capInsets->size.width, 0.0f, picture.width - cx);
        float ch = std::clamp(_capInsets->size.height, 0.0f, picture.height - cy);
        const float sourceX[4] = {0, cx, cx + cw, picture.width};
        const float sourceY[4] = {0, cy, cy + ch, picture.height};
        Span columns = split(area.size.width, cx, picture.width - cx - cw);
        Span rows = split(area.size.height, cy, picture.height - cy - ch);
        const float destX[4] = {area.getMinX(), area.getMinX() + columns.start,
                                area.getMinX() + columns.start + columns.middle, area.getMaxX()};
        const float destY[4] = {area.getMinY(), area.getMinY() + rows.start,
                                area.getMinY() + rows.start + rows.middle, area.getMaxY()};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                Rect source(sourceX[column], sourceY[row], sourceX[column + 1] - sourceX[column],
                            sourceY[row + 1] - sourceY[row]);
                Rect destination(destX[column], destY[row], destX[column + 1] - destX[column],
                                 destY[row + 1] - destY[row]);
                // Zero insets or a squeezed middle give empty cells; dropping them also spares
                // draw() a division by a zero source size.
                if (source.size.width > 0 && source.size.height > 0 && destination.size.width > 0 &&
                    destination.size.height > 0)
                    pieces.push_back({source, destination});
            }
        }
    }
    if (fill >= 1.0f)
        return pieces;
    // Only a plain picture gets this far, as a nine-slice with a fill below 1 has returned above.
    float keep = area.size.width * fill;
    float from = fromRight ? area.getMaxX() - keep : area.getMinX();
    float to = fromRight ? area.getMaxX() : area.getMinX() + keep;
    std::vector<Slice> cropped;
    for (const Slice& piece : pieces)
        if (auto part = cropX(piece, from, to))
            cropped.push_back(*part);
    return cropped;
}

void ImageRenderer::draw(Renderer& renderer, const AffineTransform& nodeToScreen, const Rect& area,
                         const Color3B& color, std::uint8_t opacity, float fill, bool fromRight) const
{
    if (!_frame || !_frame->getTexture() || opacity == 0)
        return;
    // Texel space -> the trimmed rectangle -> the frame's untrimmed space.
    const Vec2 trim = _frame->getTrimOrigin();
    const AffineTransform toFrame = AffineTransform{1, 0, 0, 1, trim.x, trim.y}.after(_frame->texelToRect());
    const AffineTransform toTexels = toFrame.inverted();
    const Rect texelRect = _frame->getTexelRect();
    for (const Slice& slice : slices(area, fill, fromRight)) {
        Rect shown = toTexels.apply(slice.source);
        // Trimmed margins have no texels, so the cut is limited to the stored rectangle, and a
        // piece wholly in a margin is skipped below.
        int x0 = int(std::lround(std::max(texelRect.getMinX(), shown.getMinX())));
        int x1 = int(std::lround(std::min(texelRect.getMaxX(), shown.getMaxX())));
        int y0 = int(std::lround(std::max(texelRect.getMinY(), shown.getMinY())));
        int y1 = int(std::lround(std::min(texelRect.getMaxY(), shown.getMaxY())));
        if (x1 <= x0 || y1 <= y0)
            continue;
        float sx = slice.destination.size.width / slice.source.size.width;
        float sy = slice.destination.size.height / slice.source.size.height;
        // Scales and shifts the piece into place: a source from 10 to 30 drawn onto 50 to 90 has
        // scale 2 and offset 50 - 10 * 2 = 30, so 10 lands on 50 and 30 on 90.
        AffineTransform frameToNode{sx, 0, 0, sy, slice.destination.getMinX() - slice.source.getMinX() * sx,
                                    slice.destination.getMinY() - slice.source.getMinY() * sy};
        renderer.drawTexture(*_frame->getTexture(), {x0, y0, x1 - x0, y1 - y0},
                             nodeToScreen.after(frameToNode.after(toFrame)), color, opacity);
    }
}

} // namespace engine::ui
