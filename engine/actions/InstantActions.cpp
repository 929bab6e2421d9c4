/*
 * Actions that do their whole work in a single update(), whatever progress it is given. Those that
 * act on a node do nothing without a target, and clone() rebuilds an action from its creation
 * arguments.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function)
{
    auto* action = new CallFunc();
    return finishCreate(action, action->init(std::move(function)));
}

bool CallFunc::init(std::function<void()> function)
{
    // An empty function is accepted; update() then does nothing, where calling it would throw.
    _function = std::move(function);
    return true;
}

void CallFunc::update(float)
{
    if (_function)
        _function();
}

RefPtr<Action> CallFunc::clone() const
{
    // The function object is copied, so values it captured are duplicated while captured pointers
    // still lead to the same objects.
    return RefPtr<Action>(create(_function));
}

Show* Show::create()
{
    return finishCreate(new Show(), true);
}

void Show::update(float)
{
    if (_target)
        _target->setVisible(true);
}

RefPtr<Action> Show::clone() const
{
    return RefPtr<Action>(create());
}

Hide* Hide::create()
{
    return finishCreate(new Hide(), true);
}

void Hide::update(float)
{
    if (_target)
        _target->setVisible(false);
}

RefPtr<Action> Hide::clone() const
{
    return RefPtr<Action>(create());
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return finishCreate(action, true);
}

void RemoveSelf::update(float)
{
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

RefPtr<Action> RemoveSelf::clone() const
{
    return RefPtr<Action>(create(_cleanup));
}

} // namespace engine
