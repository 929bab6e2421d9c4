/*
 * Turns dots, lines, rectangles and polygons into filled polygons, kept in order in _shapes until
 * they are cleared. Circles become many-sided polygons and lines become four-cornered strips, so
 * draw needs only the renderer's fillPolygon. New shapes enter through addShape, which decides
 * what is worth keeping.
 */
#include "engine/content/DrawNode.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Enough sides that a circle looks round at the sizes the game draws.
std::vector<Vec2> circle(const Vec2& center, float radius)
{
    // Two sides per unit of radius, held within 16 to 256: radius 5 gives 16, radius 20 gives 40
    // and radius 200 gives 256.
    int sides = std::clamp(int(radius * 2), 16, 256);
    std::vector<Vec2> points;
    points.reserve(std::size_t(sides));
    for (int i = 0; i < sides; ++i) {
        float angle = 6.2831853f * float(i) / float(sides);
        points.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
    return points;
}

std::vector<Vec2> thickLine(const Vec2& from, const Vec2& to, float halfWidth)
{
    // The direction turned by a quarter: from (0,0) to (10,0) with half-width 2 the normal is
    // (0,2), and the corners are (0,2), (10,2), (10,-2), (0,-2).
    Vec2 normal = Vec2(from.y - to.y, to.x - from.x).normalized() * halfWidth;
    return {from + normal, to + normal, to - normal, from - normal};
}

std::uint8_t scaleAlpha(std::uint8_t a, std::uint8_t opacity)
{
    // Adding 127 rounds to the nearest value; opacity 255 returns the alpha unchanged.
    return std::uint8_t((unsigned(a) * opacity + 127) / 255);
}

} // namespace

DrawNode* DrawNode::create()
{
    auto* node = new DrawNode();
    return finishCreate(node, node->init());
}

void DrawNode::addShape(std::vector<Vec2> points, const Color4B& color)
{
    // Fewer than three points enclose no area and zero alpha shows nothing, so neither is stored.
    if (points.size() >= 3 && color.a > 0)
        _shapes.push_back({std::move(points), color});
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4B& color)
{
    if (radius > 0)
        addShape(circle(center, radius), color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color)
{
    addShape({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4B& color)
{
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    for (int i = 0; i < 4; ++i)
        addShape(thickLine(corners[i], corners[(i + 1) % 4], 0.5f), color);
}

void DrawNode::drawSolidPoly(std::span<const Vec2> points, const Color4B& color)
{
    addShape({points.begin(), points.end()}, color);
}

void DrawNode::drawPolygon(std::span<const Vec2> points, const Color4B& fillColor, float borderWidth,
                           const Color4B& borderColor)
{
    drawSolidPoly(points, fillColor);
    if (borderWidth <= 0)
        return;
    // The modulo joins the last point to the first, which closes the outline.
    for (std::size_t i = 0; i < points.size(); ++i)
        drawSegment(points[i], points[(i + 1) % points.size()], borderWidth / 2, borderColor);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color)
{
    if (radius <= 0)
        return;
    // Equal ends give no direction for a strip, so only the dots are drawn.
    if (from != to)
        addShape(thickLine(from, to, radius), color);
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform)
{
    const std::uint8_t opacity = getDisplayedOpacity();
    for (const Shape& shape : _shapes) {
        Color4B color = shape.color;
        // Opacity scales a copy, so the stored colour keeps its own alpha for later draws.
        color.a = scaleAlpha(color.a, opacity);
        renderer.fillPolygon(shape.points, transform, color);
    }
}

} // namespace engine
