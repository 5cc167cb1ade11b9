#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ranking {

/// The top list of the ranking answer as the JSON text the game reads, built once and shared by
/// every ranking answer until it may have changed: after a change noted here, or, for a store
/// that other servers write to as well, once it is older than a maximum age. One thread rebuilds
/// at a time; meanwhile the others go on sending the previous list. For a store in another
/// process a list that is only too old is rebuilt on a thread of the cache's own, so that no
/// caller waits for that; after a change noted here the caller waits for the new list.
class TopListCache {
public:
    /// What a build produced: the JSON text of the list and the lowest score on it when the list
    /// is full (nullopt while there is room on it), below which no new score changes it.
    struct Build {
        std::string json;
        std::optional<int64_t> lowestListedScore;
    };
    /// Reads the store; throws StoreError.
    using Builder = std::function<Build()>;

    /// `maxAge` nullopt: a build stays good until a change is noted. `rebuildInBackground`: lists
    /// that are only too old are rebuilt on the cache's own thread while callers get the previous one.
    TopListCache(Builder builder, std::optional<std::chrono::milliseconds> maxAge, bool rebuildInBackground);
    ~TopListCache();
    TopListCache(const TopListCache&) = delete;
    TopListCache& operator=(const TopListCache&) = delete;

    /// The current list. Throws StoreError when it must be built and the store fails.
    std::shared_ptr<const std::string> current();

    /// A player's best score is now `score`: the list is rebuilt if the score can be on it.
    void noteNewBest(int64_t score);

private:
    struct Entry {
        std::shared_ptr<const std::string> json;
        uint64_t version = 0;
        std::chrono::steady_clock::time_point builtAt;
    };

    bool isFresh(const Entry& entry) const;
    std::shared_ptr<const std::string> rebuild();
    void rebuildLoop();

    const Builder m_builder;
    const std::optional<std::chrono::milliseconds> m_maxAge;
    /// Counts the changes noted; a build remembers the count it started from.
    std::atomic<uint64_t> m_version{1};
    /// Scores below this cannot enter the list; the lowest possible while the list has room.
    std::atomic<int64_t> m_entryScore{INT64_MIN};
    std::mutex m_entryMutex;
    Entry m_entry;
    std::mutex m_buildMutex;

    std::mutex m_backgroundMutex;
    std::condition_variable m_backgroundWake;
    bool m_rebuildWanted = false;
    bool m_stopping = false;
    std::thread m_background;
};

} // namespace ranking
