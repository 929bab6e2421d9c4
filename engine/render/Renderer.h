#pragma once

#include "engine/base/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Node;
class Texture2D;

/// How many bands of rows a frame is drawn in at once, one thread each; one in a browser page without
/// shared memory, which has no second thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int kFrameBands = 1;
#else
constexpr int kFrameBands = 2;
#endif

/// Draws the scene graph into a framebuffer. Nodes reach it from their draw(); the transforms they
/// pass map their own space (y up) to framebuffer pixels (y down). What they draw is recorded while the
/// graph is visited and drawn once the visit is over, in `bands` bands of rows at the same time.
class Renderer {
public:
    explicit Renderer(Image& framebuffer, int bands = kFrameBands);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Visits `root` (through Node::visit) with `rootTransform` as its parent transform, then draws.
    void render(Node* root, const AffineTransform& rootTransform);

    /// Draws `texels` of `texture`, `texelToTarget` mapping texel space to the framebuffer. Draws scaled
    /// relative to the view (a sprite the game enlarges) are filtered; others take the nearest texel.
    void drawTexture(const Texture2D& texture, const PixelRect& texels, const AffineTransform& texelToTarget,
                     const Color3B& color, std::uint8_t opacity);
    /// A rectangle of node space, straight-alpha colour.
    void fillRect(const Rect& rect, const AffineTransform& transform, const Color4B& color);
    /// A polygon of node space points.
    void fillPolygon(std::span<const Vec2> points, const AffineTransform& transform, const Color4B& color);

    /// Limits drawing to a rectangle of framebuffer pixels until popClipRect().
    void pushClipRect(const PixelRect& rect) { _list.pushClipRect(rect); }
    void popClipRect() { _list.popClipRect(); }

    /// Visits `stencil` without showing it and limits drawing, until popMask(), to where its alpha is
    /// above `threshold` (0..1; 1 or more counts every drawn pixel), or where it is not when `inverted`.
    void pushStencilMask(Node* stencil, const AffineTransform& parentTransform, float threshold, bool inverted);
    void popMask() { _list.popMask(); }

private:
    Image& _framebuffer;
    int _bands;
    DrawList _list;
    float _viewScale = 1;
};

/// Maps design coordinates onto a framebuffer with the director's no-border fit (visible origin and
/// size fill the whole framebuffer, y turned down).
AffineTransform designToFramebuffer(int width, int height);

/// Renders a scene (or any node) into `framebuffer`, cleared to opaque black first, in `bands` bands.
void renderScene(Node* scene, Image& framebuffer, int bands = kFrameBands);

/// Renders the running scene at the director's frame size and writes it as PNG; false (with a log
/// line) when there is no running scene or the file cannot be written.
bool saveScreenshot(const std::string& fullPath);

} // namespace engine
