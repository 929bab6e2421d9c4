#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

/// One visited cell of a path search: where it is, how it was reached and what it costs.
class AStarNode : public engine::Ref {
public:
    /// An autoreleased node with no parent and both scores 0.
    static AStarNode* createWithPosition(engine::Vec2 position);

    ~AStarNode() override = default;

    /// Not retained: the search's lists keep every node alive while the links are followed.
    virtual AStarNode* getParent() const { return _parent; }
    virtual void setParent(AStarNode* parent) { _parent = parent; }
    virtual engine::Vec2 getPosition() const { return _position; }
    virtual void setPosition(engine::Vec2 position) { _position = position; }
    virtual int getGScore() const { return _gScore; }
    virtual void setGScore(int score) { _gScore = score; }
    virtual int getHScore() const { return _hScore; }
    virtual void setHScore(int score) { _hScore = score; }

    int fScore() const { return _gScore + _hScore; }
    bool isEqual(const AStarNode* other) const { return _position == other->_position; }

    /// Where getOpenNode last found this node in the open list.
    int getOpenIndex() const { return _openIndex; }
    void setOpenIndex(int index) { _openIndex = index; }

private:
    explicit AStarNode(engine::Vec2 position) : _position(position) {}

    AStarNode* _parent = nullptr;
    engine::Vec2 _position;
    int _gScore = 0;
    int _hScore = 0;
    int _openIndex = -1;
};
