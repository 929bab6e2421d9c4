#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

/// A full-screen container: its size is the visible size and its position places its origin.
class Layer : public Node {
public:
    static Layer* create();

    bool init() override;

protected:
    Layer() = default;
};

/// A layer filled with one colour; opacity comes from the colour's alpha. Its size is its own.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    /// The renderer lives in a module above this one, so it installs how a solid rectangle is drawn.
    using DrawFunction = std::function<void(Renderer&, const AffineTransform&, const Size&, const Color4B&)>;
    static void setDrawFunction(DrawFunction function);

protected:
    LayerColor() = default;
};

} // namespace engine
