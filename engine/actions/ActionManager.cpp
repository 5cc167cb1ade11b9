/*
 * Keeps running actions grouped in one record per node and steps them record by record, in the
 * order the records were made. Removal has two stages: an entry or record is first flagged as
 * removed, then removeDeadEntries erases it once no update is iterating. m_targets owns the
 * records, while m_targetsByNode only points into them and holds just the records not flagged as
 * removed. Both must therefore change together.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

struct ActionManager::Entry {
    RefPtr<Action> action;
    bool removed = false;
};

// Held through unique_ptr, so a record's address stays the same when m_targets grows or is
// compacted; the raw pointers in the map rely on this.
struct ActionManager::TargetActions {
    Node* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<Entry> actions;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::TargetActions* ActionManager::findTarget(const Node* target) const {
    auto it = m_targetsByNode.find(target);
    return it == m_targetsByNode.end() ? nullptr : it->second;
}

// `paused` counts only when the node has no record yet; with an existing record the new action
// follows that record's current flag. The entry is stored before startWithTarget runs, so lookups
// made from there already find it.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    TargetActions* actions = findTarget(target);
    if (actions == nullptr) {
        auto entry = std::make_unique<TargetActions>();
        entry->target = target;
        entry->paused = paused;
        actions = entry.get();
        m_targets.push_back(std::move(entry));
        m_targetsByNode[target] = actions;
    }
    actions->actions.push_back({RefPtr<Action>(action), false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    TargetActions* actions = findTarget(action->getTarget());
    if (actions == nullptr) {
        return;
    }
    for (Entry& entry : actions->actions) {
        if (!entry.removed && entry.action.get() == action) {
            // Flagged before stop(), so a nested removal of the same action skips this entry and
            // doesn't stop it twice.
            entry.removed = true;
            m_needsCompaction = true;
            action->stop();
            break;
        }
    }
    removeDeadEntries();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (Action* action = getActionByTag(tag, target)) {
        removeAction(action);
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    TargetActions* actions = findTarget(target);
    if (actions == nullptr) {
        return;
    }
    // The record leaves the map before any stop() runs, so an action added to this node from there
    // gets a fresh record instead of joining the dying one.
    actions->removed = true;
    m_targetsByNode.erase(target);
    m_needsCompaction = true;
    for (Entry& entry : actions->actions) {
        if (!entry.removed) {
            entry.removed = true;
            entry.action->stop();
        }
    }
    removeDeadEntries();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetActions* actions = findTarget(target);
    if (actions == nullptr) {
        return nullptr;
    }
    for (const Entry& entry : actions->actions) {
        if (!entry.removed && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetActions* actions = findTarget(target);
    if (actions == nullptr) {
        return 0;
    }
    return static_cast<size_t>(std::count_if(actions->actions.begin(), actions->actions.end(),
                                             [](const Entry& e) { return !e.removed; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (TargetActions* actions = findTarget(target)) {
        actions->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    if (TargetActions* actions = findTarget(target)) {
        actions->paused = false;
    }
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Both counts are taken up front, so whatever is added during the update waits for the next
    // one: with 3 records at the start, a fourth created meanwhile isn't stepped.
    size_t targetCount = m_targets.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TargetActions* actions = m_targets[t].get();
        if (actions->removed || actions->paused) {
            continue;
        }
        // Keeps the node alive while its actions run, even if one of them drops the last other
        // reference.
        RefPtr<Node> keepTarget(actions->target);
        size_t actionCount = actions->actions.size();
        for (size_t i = 0; i < actionCount && !actions->removed && !actions->paused; ++i) {
            if (actions->actions[i].removed) {
                continue;
            }
            // Copy the reference: the vector may grow while the action runs.
            RefPtr<Action> action = actions->actions[i].action;
            action->advance(dt);
            // The flags are read again because advance() may have removed this action or the whole
            // record, and then stop() has already been called.
            if (action->isDone() && !actions->removed && !actions->actions[i].removed) {
                actions->actions[i].removed = true;
                m_needsCompaction = true;
                action->stop();
            }
        }
    }
    m_updating = false;
    removeDeadEntries();
}

void ActionManager::removeDeadEntries() {
    // During an update the request stays pending in m_needsCompaction, since erasing would shift
    // the indices the loops use; update() calls again at its end.
    if (!m_needsCompaction || m_updating) {
        return;
    }
    m_needsCompaction = false;
    // Releasing actions may destroy nodes, whose destructors call back into this manager.
    std::vector<RefPtr<Action>> released;
    for (auto& actions : m_targets) {
        for (Entry& entry : actions->actions) {
            if (entry.removed) {
                released.push_back(std::move(entry.action));
            }
        }
        std::erase_if(actions->actions, [](const Entry& e) { return e.removed; });
        // A record already flagged must not touch the map: its node may have a newer record there
        // by now, and erasing by node would lose that one.
        if (actions->actions.empty() && !actions->removed) {
            actions->removed = true;
            m_targetsByNode.erase(actions->target);
        }
    }
    std::vector<std::unique_ptr<TargetActions>> deadTargets;
    for (auto& actions : m_targets) {
        if (actions->removed) {
            deadTargets.push_back(std::move(actions));
        }
    }
    std::erase(m_targets, nullptr);
    // Posing as an update makes removals triggered by these destructors only set flags; the check
    // below then runs another pass for them.
    m_updating = true;
    released.clear();
    deadTargets.clear();
    m_updating = false;
    if (m_needsCompaction) {
        removeDeadEntries();
    }
}

// Collects the nodes first because each removal may compact m_targets, which would break a loop
// over it.
void ActionManager::clear() {
    std::vector<Node*> targets;
    for (auto& actions : m_targets) {
        if (!actions->removed) {
            targets.push_back(actions->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

} // namespace engine
