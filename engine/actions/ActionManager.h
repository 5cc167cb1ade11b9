#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Steps every running action once per frame, in the order the actions were started. Actions of
/// paused targets (nodes outside the running scene) stand still.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; the manager retains the action until it is done or removed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);
    void clear();

private:
    struct Entry;
    struct TargetActions;

    TargetActions* findTarget(const Node* target) const;
    void removeDeadEntries();

    std::vector<std::unique_ptr<TargetActions>> m_targets;
    std::unordered_map<const Node*, TargetActions*> m_targetsByNode;
    bool m_updating = false;
    bool m_needsCompaction = false;
};

} // namespace engine
