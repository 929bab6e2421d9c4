/*
 * Records what a node tree draws, then paints the record into an image. render() visits the tree,
 * the nodes call back into the draw and mask methods, and the resulting entries in _list are drawn
 * once the visit has returned. renderScene() wraps this for one framebuffer, and saveScreenshot()
 * uses it to write a PNG without advancing time.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/content/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Pixel premultipliedColor(const Color4B& color)
{
    return premultiply(color.r, color.g, color.b, color.a);
}

/// How many pixels one texel becomes: the root of the transform's area factor.
float texelScale(const AffineTransform& t)
{
    // The determinant is negative when the transform mirrors, as the y-down view does, so its sign
    // is dropped before the root.
    return std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

} // namespace

Renderer::Renderer(Image& framebuffer, int bands) : _framebuffer(framebuffer), _bands(bands) {}

void Renderer::render(Node* root, const AffineTransform& rootTransform)
{
    // drawTexture() divides by this, so a root transform that flattens everything must not leave
    // it at zero.
    _viewScale = std::max(texelScale(rootTransform), 1e-6f);
    _list.clear();
    if (root)
        root->visit(*this, rootTransform);
    _list.draw(_framebuffer, _bands);
    _list.clear();
}

void Renderer::drawTexture(const Texture2D& texture, const PixelRect& texels, const AffineTransform& texelToTarget,
                           const Color3B& color, std::uint8_t opacity)
{
    // Filter what the game itself scales; the view's own fit to the frame stays one texel per step, which
    // keeps whole frames fast when the window is not the design size.
    float scale = texelScale(texelToTarget) / _viewScale;
    // With a view scale of 1.25, a sprite the game doubles has a texel scale of 2.5, and 2.5 /
    // 1.25 = 2 selects Linear; one that is only rotated gives 1 and stays Nearest.
    Sampling sampling = std::fabs(scale - 1.0f) > 0.02f ? Sampling::Linear : Sampling::Nearest;
    // The pixels are decoded here, on the thread that visits, if they are not yet.
    _list.drawTexture(texture.getImage(), texels, texelToTarget, {color, opacity}, sampling, texture.isOpaque());
}

void Renderer::fillRect(const Rect& rect, const AffineTransform& transform, const Color4B& color)
{
    _list.fillRect(rect, transform, premultipliedColor(color));
}

void Renderer::fillPolygon(std::span<const Vec2> points, const AffineTransform& transform, const Color4B& color)
{
    // Unlike fillRect(), the list takes no transform here, so the points are mapped first.
    std::vector<Vec2> mapped;
    mapped.reserve(points.size());
    for (const Vec2& p : points)
        mapped.push_back(transform.apply(p));
    _list.fillPolygon(mapped, premultipliedColor(color));
}

void Renderer::pushStencilMask(Node* stencil, const AffineTransform& parentTransform, float threshold, bool inverted)
{
    // Begin and end are recorded even without a stencil, so the caller's popMask() still has its
    // partner.
    _list.beginStencil();
    if (stencil)
        stencil->visit(*this, parentTransform);
    _list.endStencil(threshold, inverted);
}

AffineTransform designToFramebuffer(int width, int height)
{
    Director* director = Director::getInstance();
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    float sx = float(width) / visible.width, sy = float(height) / visible.height;
    // For a 1000 x 500 framebuffer, visible size 800 x 400 and origin (0, 100), both scales are
    // 1.25 and the y offset is 500 + 125 = 625, so design y 100 maps to 500 (bottom) and y 500 to
    // 0 (top).
    return {sx, 0, 0, -sy, -origin.x * sx, float(height) + origin.y * sy};
}

void renderScene(Node* scene, Image& framebuffer, int bands)
{
    framebuffer.fill(packPixel(0, 0, 0, 255));
    Renderer renderer(framebuffer, bands);
    renderer.render(scene, designToFramebuffer(framebuffer.width(), framebuffer.height()));
}

bool saveScreenshot(const std::string& fullPath)
{
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) {
        log("Renderer: no running scene for the screenshot %s", fullPath.c_str());
        return false;
    }
    Size frame = director->getFrameSize();
    Image framebuffer(int(std::lround(frame.width)), int(std::lround(frame.height)));
    renderScene(scene, framebuffer);
    return framebuffer.saveToPNG(fullPath);
}

} // namespace engine
