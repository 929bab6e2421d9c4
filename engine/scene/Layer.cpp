#include "engine/scene/Layer.h"

#include "engine/actions/ActionCreate.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

LayerColor::DrawFunction& drawFunction()
{
    static LayerColor::DrawFunction function;
    return function;
}

} // namespace

Layer* Layer::create()
{
    auto* layer = new Layer();
    return detail::finishCreate(layer, layer->init());
}

bool Layer::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return Node::init();
}

LayerColor* LayerColor::create()
{
    auto* layer = new LayerColor();
    return detail::finishCreate(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    auto* layer = new LayerColor();
    return detail::finishCreate(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    return detail::finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init()
{
    return initWithColor({0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color)
{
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
    if (!drawFunction())
        return;
    Color3B color = getDisplayedColor();
    drawFunction()(renderer, transform, getContentSize(), {color.r, color.g, color.b, getDisplayedOpacity()});
}

void LayerColor::setDrawFunction(DrawFunction function)
{
    drawFunction() = std::move(function);
}

} // namespace engine
