/*
 * Stateless helpers that place sprites on a parent, flash them, loop frames on them and carry
 * nodes between parents. A missing picture, parent or sprite ends a helper early with null, false
 * or no change, so callers can build a figure without stopping for its art. flash goes through
 * addFrame and reparent through convert, while loopFrames works on a sprite the caller made and
 * leaves adding it to the caller.
 */
#include "EnemyArt.h"

#include "Res.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/content/Animate.h"
#include "engine/content/Sprite.h"

engine::Sprite* EnemyArt::addFrame(engine::Node* parent, std::string_view name, engine::Vec2 position, int z)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (!sprite || !parent)
        return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

engine::Sprite* EnemyArt::addImage(engine::Node* parent, std::string_view file, engine::Vec2 position, int z)
{
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite || !parent)
        return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

void EnemyArt::flash(engine::Node* parent, std::string_view name, engine::Vec2 position, engine::Vec2 anchor,
                     float rotation)
{
    engine::Sprite* sprite = addFrame(parent, name, position);
    if (!sprite)
        return;
    sprite->setAnchorPoint(anchor);
    sprite->setRotation(rotation);
    sprite->runAction(engine::Sequence::create(engine::DelayTime::create(kFlashSeconds), engine::RemoveSelf::create()));
}

bool EnemyArt::loopFrames(engine::Sprite* sprite, std::string_view sheet, std::string_view prefix, float secondsPerFrame)
{
    const Res::Frames frames =
        sheet.empty() ? Res::createFramesWithFrameName(prefix) : Res::createFramesWithPList(sheet, prefix);
    // The final 0 asks for endless repetition, where the boss explosions pass 1 for a single run.
    engine::Animate* animate = Res::createAnimateWithFrames(frames, nullptr, secondsPerFrame, 0);
    // Checked before the sprite is touched, so a caller may pass the result of Sprite::create()
    // straight in and drop the sprite on false.
    if (!animate || !sprite)
        return false;
    sprite->setSpriteFrame(Res::getFirstFrame(frames));
    sprite->runAction(animate);
    return true;
}

std::string EnemyArt::stem(int resId) { return "enemy_" + std::to_string(resId); }

engine::Vec2 EnemyArt::convert(const engine::Node* from, const engine::Node* to, engine::Vec2 point)
{
    if (!from || !to)
        return point;
    return to->convertToNodeSpace(from->convertToWorldSpace(point));
}

void EnemyArt::reparent(engine::Node* node, engine::Node* parent, int z)
{
    if (!node || !parent || node->getParent() == parent)
        return;
    // Held while it has no parent.
    engine::RefPtr<engine::Node> keep(node);
    // Worked out before the node leaves its old parent: afterwards getParent() is null and convert
    // would return the point unchanged.
    const engine::Vec2 position = convert(node->getParent(), parent, node->getPosition());
    node->removeFromParent();
    node->setPosition(position);
    parent->addChild(node, z);
}
