#include "engine/content/ClippingNode.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create()
{
    auto* node = new ClippingNode();
    return finishCreate(node, node->init());
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    ClippingNode* node = create();
    if (node)
        node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil)
{
    if (_stencil && isRunning())
        _stencil->onExit();
    _stencil = stencil;
    if (_stencil && isRunning())
        _stencil->onEnter();
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    // The stencil may be animated, so it runs with the clipping node.
    if (_stencil)
        _stencil->onEnter();
}

void ClippingNode::onExit()
{
    if (_stencil)
        _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (_stencil)
        _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!isVisible())
        return;
    if (!_stencil) {
        // Nothing to clip with: an inverted mask hides nothing, a plain one hides everything.
        if (_inverted)
            Node::visit(renderer, parentTransform);
        return;
    }
    AffineTransform world = parentTransform.after(getNodeToParentTransform());
    renderer.pushStencilMask(_stencil.get(), world, _alphaThreshold, _inverted);
    Node::visit(renderer, parentTransform);
    renderer.popMask();
}

} // namespace engine
