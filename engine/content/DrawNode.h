#pragma once

#include "engine/scene/Node.h"

#include <span>
#include <vector>

namespace engine {

/// Shapes drawn in the node's space: dots, rectangles, polygons and segments, in the order added.
/// Colours are straight alpha; the node's opacity scales them.
class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawDot(const Vec2& center, float radius, const Color4B& color);
    /// Outline of the rectangle with corners `origin` and `destination`, one point wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawSolidPoly(std::span<const Vec2> points, const Color4B& color);
    /// A filled polygon with an outline of `borderWidth` points (none when 0).
    void drawPolygon(std::span<const Vec2> points, const Color4B& fillColor, float borderWidth,
                     const Color4B& borderColor);
    /// A line of half-width `radius` with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color);
    void clear() { _shapes.clear(); }
    std::size_t getShapeCount() const { return _shapes.size(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    DrawNode() = default;

private:
    struct Shape {
        std::vector<Vec2> points;
        Color4B color;
    };
    void addShape(std::vector<Vec2> points, const Color4B& color);

    std::vector<Shape> _shapes;
};

} // namespace engine
