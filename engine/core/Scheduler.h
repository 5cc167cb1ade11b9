#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// Runs timers on behalf of nodes. Each timer belongs to a target node and has a key that names
/// it within that target.
///
/// Timing rules: a timer fires at most once per frame and passes the time since its previous
/// firing (since it was scheduled, for the first firing), so per-second speeds hold at any frame
/// rate. Its schedule keeps the remainder of each interval, so long intervals do not drift; when
/// a timer falls more than one interval behind it does not try to catch up. Per-frame timers
/// (interval 0) fire every frame. Timers of paused targets do not advance at all.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    /// Fires `repeat` more times after the first; this value never ends.
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts a timer; when `key` already runs on `target`, only its interval changes.
    void schedule(const Node* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAll(const Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Advances every timer by `dt` seconds. Timers added during the call start on the next one.
    void update(float dt);
    /// Drops every timer (used when the engine shuts down or a test starts afresh).
    void clear();
    size_t getTimerCount() const;

private:
    struct Timer;
    struct TargetTimers;
    static constexpr size_t NO_TARGET = static_cast<size_t>(-1);

    /// The index in m_targets of the target's live entry, or NO_TARGET.
    size_t findTarget(const Node* target) const;
    static Timer* findTimer(TargetTimers& timers, const std::string& key);
    /// Counts `dt` into the timer; true when it fires in this frame.
    static bool advance(Timer& timer, float dt);
    /// Calls the timer's callback; the timer belongs to m_targets[targetIndex].
    void fire(size_t targetIndex, Timer& timer);
    void markRemoved(size_t targetIndex, Timer& timer);
    void removeTarget(size_t targetIndex);
    void removeDeadEntries();

    /// Every target in the order of its first timer. Entries of removed targets stay in place (and
    /// are skipped) until they are as many as the live ones, so that removing one target does not
    /// move all the others each time.
    std::vector<TargetTimers> m_targets;
    std::unordered_map<const Node*, size_t> m_targetsByNode;
    /// Targets whose removed timers are still to be erased, each once.
    std::vector<size_t> m_targetsWithRemovedTimers;
    size_t m_removedTargets = 0;
    bool m_updating = false;
};

} // namespace engine
