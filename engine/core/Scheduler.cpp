/*
 * Counts time for the timers of each node and calls those that are due. Targets lie in a vector,
 * with a map from node to index, and update walks both targets and timers by index. Callbacks may
 * change either list, so during an update removal only sets flags and additions go to the end;
 * removeDeadEntries does the erasing once the walk is over. An index into m_targets therefore
 * holds until the next compaction, while a reference may be lost with any added timer or target.
 */
#include "engine/core/Scheduler.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

struct Scheduler::Timer {
    std::string key;
    Callback callback;
    float interval = 0;
    // Firings still to come after the next one: 0 means the next is the last, so a `repeat` of 2
    // gives three calls.
    unsigned repeatsLeft = 0;
    float delayLeft = 0;
    // Time counted into the current interval, including the remainder carried over from the last
    // firing.
    float elapsed = 0;
    // Real time since the last call, delay included; this is what the callback receives, and it
    // starts from 0 at each firing.
    float sinceLastFiring = 0;
    bool removed = false;
};

// Timers are kept by value beside their target: a frame walks every timer of every target, and
// most of them only count time.
struct Scheduler::TargetTimers {
    // Not retained: the entry has to be removed, as unscheduleAll does, before the node dies.
    const Node* target = nullptr;
    bool paused = false;
    bool removed = false;
    /// Listed in m_targetsWithRemovedTimers.
    bool hasRemovedTimers = false;
    std::vector<Timer> timers;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

size_t Scheduler::findTarget(const Node* target) const {
    auto it = m_targetsByNode.find(target);
    return it == m_targetsByNode.end() ? NO_TARGET : it->second;
}

// Skips removed timers, so a key can be scheduled again while its old timer still waits to be
// erased. The pointer holds only until the target's timers change.
Scheduler::Timer* Scheduler::findTimer(TargetTimers& timers, const std::string& key) {
    for (Timer& timer : timers.timers) {
        if (!timer.removed && timer.key == key) {
            return &timer;
        }
    }
    return nullptr;
}

void Scheduler::schedule(const Node* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    size_t index = findTarget(target);
    if (index == NO_TARGET) {
        index = m_targets.size();
        TargetTimers& entry = m_targets.emplace_back();
        entry.target = target;
        // `paused` counts only for a target's first timer; later ones follow the state the entry
        // already has.
        entry.paused = paused;
        m_targetsByNode[target] = index;
    }
    TargetTimers& timers = m_targets[index];
    if (Timer* running = findTimer(timers, key)) {
        // The time already counted stays: a timer 0.7 s into an interval of 1 that is changed to
        // 0.5 fires on the next update. The new callback, repeat and delay are dropped.
        running->interval = interval;
        return;
    }
    Timer& timer = timers.timers.emplace_back();
    timer.key = key;
    timer.callback = std::move(callback);
    timer.interval = interval;
    timer.repeatsLeft = repeat;
    timer.delayLeft = delay;
}

// Leaves the timer in its place, so the indexes of a running update stay valid. The flag lists the
// target once, however many of its timers go.
void Scheduler::markRemoved(size_t targetIndex, Timer& timer) {
    timer.removed = true;
    TargetTimers& timers = m_targets[targetIndex];
    if (!timers.hasRemovedTimers) {
        timers.hasRemovedTimers = true;
        m_targetsWithRemovedTimers.push_back(targetIndex);
    }
}

// Must run once per entry: a second call would count it twice and could erase the map entry of a
// newer one for the same node. Since the node leaves the map at once, scheduling it again during
// an update starts a fresh entry at the end.
void Scheduler::removeTarget(size_t targetIndex) {
    TargetTimers& timers = m_targets[targetIndex];
    timers.removed = true;
    m_targetsByNode.erase(timers.target);
    ++m_removedTargets;
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    size_t index = findTarget(target);
    if (index == NO_TARGET) {
        return;
    }
    if (Timer* timer = findTimer(m_targets[index], key)) {
        markRemoved(index, *timer);
    }
    // When this was the target's last timer, the entry goes too, and its paused state with it.
    removeDeadEntries();
}

void Scheduler::unscheduleAll(const Node* target) {
    size_t index = findTarget(target);
    if (index == NO_TARGET) {
        return;
    }
    for (Timer& timer : m_targets[index].timers) {
        markRemoved(index, timer);
    }
    removeTarget(index);
    removeDeadEntries();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    size_t index = findTarget(target);
    return index != NO_TARGET &&
           std::any_of(m_targets[index].timers.begin(), m_targets[index].timers.end(),
                       [&](const Timer& timer) { return !timer.removed && timer.key == key; });
}

void Scheduler::pauseTarget(const Node* target) {
    if (size_t index = findTarget(target); index != NO_TARGET) {
        m_targets[index].paused = true;
    }
}

void Scheduler::resumeTarget(const Node* target) {
    if (size_t index = findTarget(target); index != NO_TARGET) {
        m_targets[index].paused = false;
    }
}

bool Scheduler::isTargetPaused(const Node* target) const {
    size_t index = findTarget(target);
    return index != NO_TARGET && m_targets[index].paused;
}

void Scheduler::update(float dt) {
    m_updating = true;
    // Callbacks may add targets and timers (which may move the vectors: entries are looked up by
    // index after every call) and remove them (which only marks them during the update).
    size_t targetCount = m_targets.size();
    // The count is taken beforehand, so targets added by callbacks wait for the next update;
    // timerCount does the same for timers.
    for (size_t t = 0; t < targetCount; ++t) {
        // A callback may remove its own node from the scene; it stays alive until its target's
        // timers are done, from the first one that fires.
        RefPtr<Node> keepAlive;
        size_t timerCount = m_targets[t].timers.size();
        for (size_t i = 0; i < timerCount; ++i) {
            TargetTimers& timers = m_targets[t];
            // Asked again before each timer, because the previous callback may have paused or
            // removed this target.
            if (timers.removed || timers.paused) {
                break;
            }
            Timer& timer = timers.timers[i];
            if (timer.removed || !advance(timer, dt)) {
                continue;
            }
            if (!keepAlive) {
                // The cast is needed because retaining changes the node's count. The reference
                // ends with this target's turn, so the node may be destroyed there, after its last
                // callback.
                keepAlive = const_cast<Node*>(timers.target);
            }
            fire(t, timer);
        }
    }
    // Cleared first, since removeDeadEntries does nothing while the flag is set.
    m_updating = false;
    removeDeadEntries();
}

bool Scheduler::advance(Timer& timer, float dt) {
    timer.sinceLastFiring += dt;
    // A delayed timer first fires when the delay ends, not an interval later. With delay 0.5,
    // interval 1 and frames of 0.3, the second frame brings delayLeft to -0.1: the timer fires,
    // passes 0.6 and has 0.1 of the next interval behind it.
    if (timer.delayLeft > 0) {
        timer.delayLeft -= dt;
        if (timer.delayLeft > 0) {
            return false;
        }
        // The part of this frame that lies past the delay counts towards the first interval.
        timer.elapsed = std::min(-timer.delayLeft, timer.interval);
        timer.delayLeft = 0;
        return true;
    }
    timer.elapsed += dt;
    if (timer.elapsed < timer.interval) {
        return false;
    }
    // With interval 1, an elapsed 1.2 fires and keeps 0.2. An elapsed 2.5 would leave 1.5, still a
    // full interval, so it is dropped to 0 and the missed firing is not made up. Interval 0 ends
    // here each time, which keeps its elapsed at 0.
    timer.elapsed -= timer.interval;
    if (timer.elapsed >= timer.interval) {
        timer.elapsed = 0;
    }
    return true;
}

// All changes to the timer come before the call, because the callback may add timers and leave the
// reference dangling.
void Scheduler::fire(size_t targetIndex, Timer& timer) {
    float sinceLast = timer.sinceLastFiring;
    timer.sinceLastFiring = 0;
    bool lastFiring = timer.repeatsLeft == 0;
    if (!lastFiring && timer.repeatsLeft != REPEAT_FOREVER) {
        --timer.repeatsLeft;
    }
    if (lastFiring) {
        // Removed before the call, so that the callback may schedule the same key afresh.
        markRemoved(targetIndex, timer);
    }
    // A copy: the call may add timers, which moves this one.
    Callback callback = lastFiring ? std::move(timer.callback) : timer.callback;
    callback(sinceLast);
}

void Scheduler::removeDeadEntries() {
    if (m_updating) {
        return;
    }
    // These indexes are still right because m_targets is compacted only further down, after the
    // list has been emptied.
    for (size_t index : m_targetsWithRemovedTimers) {
        TargetTimers& timers = m_targets[index];
        timers.hasRemovedTimers = false;
        std::erase_if(timers.timers, [](const Timer& timer) { return timer.removed; });
        if (timers.timers.empty() && !timers.removed) {
            removeTarget(index);
        }
    }
    m_targetsWithRemovedTimers.clear();
    // Compacts once at least half the entries are dead: of 10 targets, 4 removed ones stay in
    // place, and the fifth triggers the erase.
    if (m_removedTargets == 0 || m_removedTargets * 2 < m_targets.size()) {
        return;
    }
    std::erase_if(m_targets, [](const TargetTimers& timers) { return timers.removed; });
    m_removedTargets = 0;
    // Erasing keeps the order but shifts the indexes. Removed targets left the map earlier, so
    // rewriting the live ones makes it complete.
    for (size_t index = 0; index < m_targets.size(); ++index) {
        m_targetsByNode[m_targets[index].target] = index;
    }
}

// Called from a callback, this only marks, and the running update erases at its end. Otherwise all
// entries are dead by the last line, so the compaction empties the vector.
void Scheduler::clear() {
    for (size_t index = 0; index < m_targets.size(); ++index) {
        if (m_targets[index].removed) {
            continue;
        }
        for (Timer& timer : m_targets[index].timers) {
            markRemoved(index, timer);
        }
        removeTarget(index);
    }
    removeDeadEntries();
}

// Includes timers of paused targets, and leaves out those marked but not yet erased.
size_t Scheduler::getTimerCount() const {
    size_t count = 0;
    for (const TargetTimers& timers : m_targets) {
        for (const Timer& timer : timers.timers) {
            count += timer.removed ? 0 : 1;
        }
    }
    return count;
}

} // namespace engine
