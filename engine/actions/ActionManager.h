#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Steps every running action once per frame. While a node has actions it is retained, so a node may
/// remove itself (or stop its own actions) from inside one of its action's call-backs. Targets are
/// stepped in the order they first got an action, and a target's actions in the order they were run.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; a paused start waits for resumeTarget().
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// One frame of `dt` seconds.
    void update(float dt);

private:
    struct TargetEntry;

    TargetEntry* findTarget(const Node* target) const;
    void removeAt(TargetEntry& entry, std::size_t index);
    /// The entry has a hole in its actions or was removed: the next compaction looks at it.
    void markForCompaction(TargetEntry& entry);
    void compact();

    std::vector<std::unique_ptr<TargetEntry>> _targets;
    std::unordered_map<const Node*, TargetEntry*> _targetIndex;
    /// Only these entries changed since the last compaction; the others are not walked.
    std::vector<TargetEntry*> _toCompact;
    /// Entries of `_targets` that are finished and wait to be swept out.
    std::size_t _finishedEntries = 0;
    bool _inUpdate = false;
};

} // namespace engine
