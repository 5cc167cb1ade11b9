/*
 * Advances named timers grouped by node. m_targets owns the groups and sets their update order,
 * while m_targetsByNode indexes the live ones by raw pointer. Removal takes two stages: entries
 * are first marked, and removeDeadEntries() erases them once no update() is running. This lets
 * callbacks schedule and unschedule while the loops in update() still hold pointers into the
 * lists.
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
    // Firings that follow the next one: starting from 2, the timer fires at 2, 1 and 0, three
    // times in total.
    unsigned repeatsLeft = 0;
    float delayLeft = 0;
    // Position within the current interval, including the remainder carried over from the last
    // one; sinceLastFiring carries no remainder and is what the callback receives.
    float elapsed = 0;
    float sinceLastFiring = 0;
    bool removed = false;
};

struct Scheduler::TargetTimers {
    // Holds no reference, yet update() retains the node through it, so a node's timers have to be
    // unscheduled before it is destroyed.
    const Node* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<std::unique_ptr<Timer>> timers;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetTimers* Scheduler::findTarget(const Node* target) const {
    auto it = m_targetsByNode.find(target);
    return it == m_targetsByNode.end() ? nullptr : it->second;
}

Scheduler::Timer* Scheduler::findTimer(const TargetTimers& timers, const std::string& key) const {
    for (const auto& timer : timers.timers) {
        if (!timer->removed && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::schedule(const Node* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    TargetTimers* timers = findTarget(target);
    if (timers == nullptr) {
        auto entry = std::make_unique<TargetTimers>();
        entry->target = target;
        // The argument counts only when the target's entry is created; a target that already has
        // one keeps its own paused state.
        entry->paused = paused;
        timers = entry.get();
        m_targets.push_back(std::move(entry));
        m_targetsByNode[target] = timers;
    }
    if (Timer* running = findTimer(*timers, key)) {
        running->interval = interval;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->repeatsLeft = repeat;
    timer->delayLeft = delay;
    timers->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    TargetTimers* timers = findTarget(target);
    if (timers == nullptr) {
        return;
    }
    if (Timer* timer = findTimer(*timers, key)) {
        timer->removed = true;
        m_needsCompaction = true;
    }
    if (!m_updating) {
        removeDeadEntries();
    }
}

void Scheduler::unscheduleAll(const Node* target) {
    TargetTimers* timers = findTarget(target);
    if (timers == nullptr) {
        return;
    }
    for (auto& timer : timers->timers) {
        timer->removed = true;
    }
    timers->removed = true;
    // Leaves the index at once, so a callback that schedules on this node again gets a fresh entry
    // and not the one marked for removal.
    m_targetsByNode.erase(target);
    m_needsCompaction = true;
    if (!m_updating) {
        removeDeadEntries();
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    TargetTimers* timers = findTarget(target);
    return timers != nullptr && findTimer(*timers, key) != nullptr;
}

void Scheduler::pauseTarget(const Node* target) {
    if (TargetTimers* timers = findTarget(target)) {
        timers->paused = true;
    }
}

void Scheduler::resumeTarget(const Node* target) {
    if (TargetTimers* timers = findTarget(target)) {
        timers->paused = false;
    }
}

bool Scheduler::isTargetPaused(const Node* target) const {
    TargetTimers* timers = findTarget(target);
    return timers != nullptr && timers->paused;
}

void Scheduler::update(float dt) {
    m_updating = true;
    // Callbacks may append targets and so move the vector's storage, but the entries are separate
    // heap objects and pointers to them stay valid.
    size_t targetCount = m_targets.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TargetTimers* timers = m_targets[t].get();
        if (timers->removed || timers->paused) {
            continue;
        }
        // The callback may remove its own node from the scene; keep it alive until the call ends.
        RefPtr<Node> keepAlive(const_cast<Node*>(timers->target));
        size_t timerCount = timers->timers.size();
        // The flags are tested again on each pass because a callback may pause or unschedule its
        // own target; the timers after it then miss this frame.
        for (size_t i = 0; i < timerCount && !timers->removed && !timers->paused; ++i) {
            Timer* timer = timers->timers[i].get();
            if (!timer->removed) {
                fire(*timer, dt);
            }
        }
    }
    m_updating = false;
    removeDeadEntries();
}

void Scheduler::fire(Timer& timer, float dt) {
    timer.sinceLastFiring += dt;
    // The first firing comes when the delay runs out, with no interval on top. With a delay of
    // 0.5, an interval of 0.2 and frames of 0.3, the second frame leaves -0.1: the timer fires,
    // passes 0.6 to the callback and starts the next interval at 0.1.
    if (timer.delayLeft > 0) {
        timer.delayLeft -= dt;
        if (timer.delayLeft > 0) {
            return;
        }
        // The part of this frame that lies past the delay counts towards the first interval.
        timer.elapsed = std::min(-timer.delayLeft, timer.interval);
        timer.delayLeft = 0;
    } else {
        timer.elapsed += dt;
        if (timer.elapsed < timer.interval) {
            return;
        }
        // With an interval of 0.5, an elapsed time of 0.6 fires and keeps 0.1, while 1.2 leaves
        // 0.7, still a full interval, and is reset to 0. An interval of 0 also takes the reset, so
        // no time piles up.
        timer.elapsed -= timer.interval;
        if (timer.elapsed >= timer.interval) {
            timer.elapsed = 0;
        }
    }
    float sinceLast = timer.sinceLastFiring;
    timer.sinceLastFiring = 0;
    bool lastFiring = timer.repeatsLeft == 0;
    if (!lastFiring && timer.repeatsLeft != REPEAT_FOREVER) {
        --timer.repeatsLeft;
    }
    if (lastFiring) {
        // Removed before the call, so that the callback may schedule the same key afresh.
        timer.removed = true;
        m_needsCompaction = true;
    }
    // The bookkeeping is finished by now, so the callback may change its own timer. On the last
    // firing the function is moved out, which frees its captures when this call returns.
    Callback callback = lastFiring ? std::move(timer.callback) : timer.callback;
    callback(sinceLast);
}

void Scheduler::removeDeadEntries() {
    if (!m_needsCompaction || m_updating) {
        return;
    }
    for (auto& timers : m_targets) {
        std::erase_if(timers->timers, [](const std::unique_ptr<Timer>& timer) { return timer->removed; });
        // Groups already marked are skipped because their node may be indexed under a newer entry,
        // which the erase would lose. A group that ran empty also loses its paused state.
        if (timers->timers.empty() && !timers->removed) {
            timers->removed = true;
            m_targetsByNode.erase(timers->target);
        }
    }
    std::erase_if(m_targets, [](const std::unique_ptr<TargetTimers>& timers) { return timers->removed; });
    m_needsCompaction = false;
}

void Scheduler::clear() {
    // Marking first makes this usable from a callback; the entries are then freed at the end of
    // the running update().
    for (auto& timers : m_targets) {
        timers->removed = true;
        for (auto& timer : timers->timers) {
            timer->removed = true;
        }
    }
    m_targetsByNode.clear();
    m_needsCompaction = true;
    removeDeadEntries();
}

size_t Scheduler::getTimerCount() const {
    size_t count = 0;
    for (const auto& timers : m_targets) {
        for (const auto& timer : timers->timers) {
            count += timer->removed ? 0 : 1;
        }
    }
    return count;
}

} // namespace engine
