/*
 * Holds one live entry per target node with the actions run on it, and a map from node to entry
 * for lookups. Adding an action appends it to its node's entry, and update() steps the entries and
 * drops actions that are done. Removal has two stages: the slot is emptied and the action stopped
 * at once, then compact() closes the holes, retires entries left without actions and lets go of
 * their nodes. During update() the second stage waits, so slots keep their places while call-backs
 * add or remove actions.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

// A null in `actions` is a removed action awaiting compaction. Once `removed` is set the entry is
// out of `_targetIndex`, though it may stay in `_targets` for a while.
struct ActionManager::TargetEntry {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
    bool removed = false;
    bool toCompact = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    removeAllActions();
}

ActionManager::TargetEntry* ActionManager::findTarget(const Node* target) const
{
    auto it = _targetIndex.find(target);
    return it == _targetIndex.end() ? nullptr : it->second;
}

// `paused` counts only when this call creates the entry; a node that already has one keeps its
// current state.
void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    // Two runs of one object would share (and fight over) its progress.
    if (action->getTarget()) {
        log("ActionManager: the action is already running; run a clone() instead");
        return;
    }
    TargetEntry* entry = findTarget(target);
    if (!entry) {
        auto created = std::make_unique<TargetEntry>();
        created->target = target;
        created->paused = paused;
        // The entry lives on the heap, so this pointer and the one in the index survive growth of
        // `_targets`.
        entry = created.get();
        _targets.push_back(std::move(created));
        _targetIndex.emplace(target, entry);
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::markForCompaction(TargetEntry& entry)
{
    if (entry.toCompact)
        return;
    entry.toCompact = true;
    _toCompact.push_back(&entry);
}

void ActionManager::removeAt(TargetEntry& entry, std::size_t index)
{
    // The local reference keeps the action alive through stop(), and the slot is emptied first so
    // that code called from stop() no longer finds it here.
    RefPtr<Action> action = std::move(entry.actions[index]);
    entry.actions[index] = nullptr;
    markForCompaction(entry);
    if (action)
        action->stop();
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    TargetEntry* entry = findTarget(action->getOriginalTarget());
    if (!entry)
        return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it != entry->actions.end())
        removeAt(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    TargetEntry* entry = findTarget(target);
    if (!entry)
        return;
    // Leaving the index before any stop() runs means that an action added to this node meanwhile
    // gets a fresh entry.
    entry->removed = true;
    _targetIndex.erase(target);
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i])
            removeAt(*entry, i);
    }
    // Covers an entry with no live action left, which removeAt() never got to mark.
    markForCompaction(*entry);
    compact();
}

// Removes just the first match, in the order the actions were run.
void ActionManager::removeActionByTag(int tag, Node* target)
{
    TargetEntry* entry = findTarget(target);
    if (!entry)
        return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(*entry, i);
            compact();
            return;
        }
    }
}

void ActionManager::removeAllActions()
{
    // Nodes are collected first because each removal may compact `_targets`.
    std::vector<Node*> targets;
    for (const auto& entry : _targets) {
        if (!entry->removed)
            targets.push_back(entry->target.get());
    }
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const TargetEntry* entry = findTarget(target);
    if (!entry)
        return nullptr;
    for (const auto& action : entry->actions) {
        if (action && action->getTag() == tag)
            return action.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const TargetEntry* entry = findTarget(target);
    if (!entry)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](const auto& action) { return action != nullptr; }));
}

// Without an entry there is nothing to pause, so pausing a node before its first action has no
// effect.
void ActionManager::pauseTarget(Node* target)
{
    if (TargetEntry* entry = findTarget(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (TargetEntry* entry = findTarget(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const TargetEntry* entry = findTarget(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt)
{
    _inUpdate = true;
    // Index loops: actions started during the frame are appended and first step in the next frame.
    for (std::size_t t = 0, targets = _targets.size(); t < targets; ++t) {
        TargetEntry& entry = *_targets[t];
        for (std::size_t i = 0, count = entry.actions.size(); i < count; ++i) {
            // Tested before each action, since the previous one's call-back may have paused or
            // removed the target.
            if (entry.removed || entry.paused)
                break;
            RefPtr<Action> action = entry.actions[i];
            if (!action)
                continue;
            action->step(dt);
            // If the step removed the action, its slot is already empty and must not be handled
            // again.
            if (entry.actions[i] == action && action->isDone())
                removeAt(entry, i);
        }
    }
    _inUpdate = false;
    compact();
}

void ActionManager::compact()
{
    if (_toCompact.empty() || _inUpdate)
        return;
    // Targets are let go of last: releasing one may run destructors that call back in here.
    std::vector<RefPtr<Node>> finished;
    for (TargetEntry* entry : _toCompact) {
        entry->toCompact = false;
        std::erase_if(entry->actions, [](const auto& action) { return action == nullptr; });
        if (entry->actions.empty() && !entry->removed) {
            entry->removed = true;
            _targetIndex.erase(entry->target.get());
        }
        // The target is moved out here, so its presence shows that the entry has not been counted
        // yet.
        if (entry->removed && entry->target) {
            finished.push_back(std::move(entry->target));
            ++_finishedEntries;
        }
    }
    // Must precede the sweep, which frees entries these pointers refer to.
    _toCompact.clear();
    // Finished entries stay in the list until they are half of it, so that one target finishing does
    // not walk all the others.
    if (_finishedEntries * 2 > _targets.size()) {
        std::erase_if(_targets, [](const auto& entry) { return entry->removed; });
        _finishedEntries = 0;
    }
    finished.clear();
}

} // namespace engine
