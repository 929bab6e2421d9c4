/*
 * Fills the node's rectangle with one flat colour. Each create() ends in the three-argument
 * initWithColor(), which splits the colour into the node's own colour and opacity. Drawing reads
 * the displayed values and the size back, so later changes to them show without another init.
 */
#include "engine/content/LayerColor.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create()
{
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init()
{
    // Alpha 0 makes the default layer invisible until its opacity is raised.
    return initWithColor({0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color)
{
    // The visible size is read once here; the layer does not follow later changes to it.
    Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform)
{
    const Color3B color = getDisplayedColor();
    const Size size = getContentSize();
    renderer.fillRect({0, 0, size.width, size.height}, transform, {color.r, color.g, color.b, getDisplayedOpacity()});
}

} // namespace engine
