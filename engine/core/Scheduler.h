#pragma once

#include <functional>
#include <memory>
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

    TargetTimers* findTarget(const Node* target) const;
    Timer* findTimer(const TargetTimers& timers, const std::string& key) const;
    void fire(Timer& timer, float dt);
    void removeDeadEntries();

    std::vector<std::unique_ptr<TargetTimers>> m_targets;
    std::unordered_map<const Node*, TargetTimers*> m_targetsByNode;
    bool m_updating = false;
    bool m_needsCompaction = false;
};

} // namespace engine
