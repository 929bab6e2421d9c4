/*
 * Creates search nodes already autoreleased, so whoever keeps one must retain it.
 */
#include "AStarNode.h"

AStarNode* AStarNode::createWithPosition(engine::Vec2 position)
{
    auto* node = new AStarNode(position);
    node->autorelease();
    return node;
}
