/*
 * Sets up a new layer with the director's visible size, read once when init() runs, and a centred
 * anchor that positioning ignores.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create()
{
    auto* layer = new Layer();
    return finishCreate(layer, layer->init());
}

bool Layer::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return Node::init();
}

} // namespace engine
