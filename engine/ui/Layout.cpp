/*
 * Paints a background colour with a picture on top of it, and can clip everything the widget's
 * visit draws to its rectangle. visit() puts the clip around the base class's visit, while draw()
 * paints only the background.
 */
#include "engine/ui/Layout.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine::ui {

Layout* Layout::create()
{
    auto* layout = new Layout();
    return finishCreate(layout, layout->init());
}

Layout::Layout()
{
    setAnchorPoint(Vec2());
}

bool Layout::setBackGroundImage(const ImageSource& image)
{
    bool found = _background.load(image, getName().empty() ? std::string_view("Layout") : getName());
    // Only a plain picture on a layout that has no size yet gives it one; a size already set
    // stays.
    if (!_background.isNineSlice() && getContentSize() == Size())
        setContentSize(_background.size());
    return found;
}

void Layout::setBackGroundImageCapInsets(const Rect& insets)
{
    _background.setCapInsets(insets);
}

void Layout::setBackGroundColor(const Color3B& color)
{
    _backgroundColor = color;
}

void Layout::removeBackGroundColor()
{
    _backgroundColor.reset();
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!_clipping || !isVisible()) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // Clipped to the screen box of the layout: exact while it is not rotated.
    const AffineTransform world = parentTransform.after(getNodeToParentTransform());
    const Rect box = world.apply(Rect(Vec2(), getContentSize()));
    const int x0 = int(std::lround(box.getMinX()));
    const int y0 = int(std::lround(box.getMinY()));
    // Both edges are rounded and the width taken from them: 10.4 to 20.6 becomes 10 to 21, so 11
    // wide. The push needs its pop after the visit.
    renderer.pushClipRect(
        {x0, y0, int(std::lround(box.getMaxX())) - x0, int(std::lround(box.getMaxY())) - y0});
    // The base gets the parent's transform, as in the unclipped case; `world` serves only for the
    // clip box.
    Widget::visit(renderer, parentTransform);
    renderer.popClipRect();
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform)
{
    const Rect area(Vec2(), getContentSize());
    const std::uint8_t opacity = getDisplayedOpacity();
    if (_backgroundColor) {
        const Color3B tint = drawColor();
        // The product is an int, so it does not overflow a byte: 200 tinted by 128 gives 25600 /
        // 255 = 100, and a tint of 255 changes nothing.
        auto channel = [&](std::uint8_t c, std::uint8_t t) { return static_cast<std::uint8_t>(c * t / 255); };
        renderer.fillRect(area, transform,
                          Color4B{channel(_backgroundColor->r, tint.r), channel(_backgroundColor->g, tint.g),
                                  channel(_backgroundColor->b, tint.b),
                                  static_cast<std::uint8_t>(_backgroundOpacity * opacity / 255)});
    }
    _background.draw(renderer, transform, area, drawColor(), opacity);
}

} // namespace engine::ui
