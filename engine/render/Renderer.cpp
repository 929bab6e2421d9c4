#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/content/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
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
    return std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

void installLayerColorDrawing()
{
    static const bool installed = [] {
        LayerColor::setDrawFunction([](Renderer& renderer, const AffineTransform& transform, const Size& size,
                                       const Color4B& color) {
            renderer.fillRect({0, 0, size.width, size.height}, transform, color);
        });
        return true;
    }();
    (void)installed;
}

} // namespace

Renderer::Renderer(Image& framebuffer)
{
    installLayerColorDrawing();
    _canvases.push_back(std::make_unique<Canvas>(framebuffer));
}

Renderer::~Renderer() = default;

void Renderer::render(Node* root, const AffineTransform& rootTransform)
{
    _viewScale = std::max(texelScale(rootTransform), 1e-6f);
    if (root)
        root->visit(*this, rootTransform);
}

void Renderer::drawTexture(const Texture2D& texture, const PixelRect& texels, const AffineTransform& texelToTarget,
                           const Color3B& color, std::uint8_t opacity)
{
    // Filter what the game itself scales; the view's own fit to the frame stays one texel per step, which
    // keeps whole frames fast when the window is not the design size.
    float scale = texelScale(texelToTarget) / _viewScale;
    Sampling sampling = std::fabs(scale - 1.0f) > 0.02f ? Sampling::Linear : Sampling::Nearest;
    canvas().drawTexture(texture.getImage(), texels, texelToTarget, {color, opacity}, sampling, texture.isOpaque());
}

void Renderer::fillRect(const Rect& rect, const AffineTransform& transform, const Color4B& color)
{
    canvas().fillRect(rect, transform, premultipliedColor(color));
}

void Renderer::fillPolygon(std::span<const Vec2> points, const AffineTransform& transform, const Color4B& color)
{
    std::vector<Vec2> mapped;
    mapped.reserve(points.size());
    for (const Vec2& p : points)
        mapped.push_back(transform.apply(p));
    canvas().fillPolygon(mapped, premultipliedColor(color));
}

std::vector<std::uint8_t> Renderer::stencilCoverage(Node* stencil, const AffineTransform& parentTransform,
                                                    float threshold, bool inverted)
{
    Image& target = canvas().target();
    Image scratch(target.width(), target.height());
    _canvases.push_back(std::make_unique<Canvas>(scratch));
    if (stencil)
        stencil->visit(*this, parentTransform);
    _canvases.pop_back();
    const unsigned limit = threshold >= 1.0f ? 0u : unsigned(std::max(0.0f, threshold) * 255.0f);
    std::vector<std::uint8_t> coverage(std::size_t(scratch.width()) * std::size_t(scratch.height()));
    const Pixel* p = scratch.data();
    for (std::uint8_t& c : coverage)
        c = ((*p++ >> 24) > limit) != inverted;
    return coverage;
}

AffineTransform designToFramebuffer(int width, int height)
{
    Director* director = Director::getInstance();
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();
    float sx = float(width) / visible.width, sy = float(height) / visible.height;
    return {sx, 0, 0, -sy, -origin.x * sx, float(height) + origin.y * sy};
}

void renderScene(Node* scene, Image& framebuffer)
{
    framebuffer.fill(packPixel(0, 0, 0, 255));
    Renderer renderer(framebuffer);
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
