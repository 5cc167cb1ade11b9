#include "server/TopListCache.h"

#include <limits>

namespace ranking {

using Clock = std::chrono::steady_clock;

TopListCache::TopListCache(Builder builder, std::optional<std::chrono::milliseconds> maxAge,
                           bool rebuildInBackground)
    : m_builder(std::move(builder)), m_maxAge(maxAge) {
    if (rebuildInBackground) {
        m_background = std::thread([this] { rebuildLoop(); });
    }
}

TopListCache::~TopListCache() {
    if (m_background.joinable()) {
        {
            std::lock_guard lock(m_backgroundMutex);
            m_stopping = true;
        }
        m_backgroundWake.notify_one();
        m_background.join();
    }
}

void TopListCache::rebuildLoop() {
    std::unique_lock lock(m_backgroundMutex);
    for (;;) {
        m_backgroundWake.wait(lock, [this] { return m_stopping || m_rebuildWanted; });
        if (m_stopping) {
            return;
        }
        m_rebuildWanted = false;
        lock.unlock();
        try {
            std::lock_guard building(m_buildMutex);
            rebuild();
        } catch (const std::exception&) {
            // The store failed; the previous list is sent until a later rebuild works.
        }
        lock.lock();
    }
}

std::shared_ptr<const std::string> TopListCache::current() {
    Entry entry;
    {
        std::lock_guard lock(m_entryMutex);
        entry = m_entry;
    }
    if (entry.json && isFresh(entry)) {
        return entry.json;
    }
    // Only age sends the rebuild to the background: after a change of this server's own, the
    // caller waits for the new list, so that a player sees the score they just sent.
    if (entry.json && m_background.joinable() && entry.version == m_version.load()) {
        {
            std::lock_guard lock(m_backgroundMutex);
            m_rebuildWanted = true;
        }
        m_backgroundWake.notify_one();
        return entry.json;
    }
    if (entry.json) {
        // Someone else is rebuilding: the previous list will do for this answer.
        std::unique_lock building(m_buildMutex, std::try_to_lock);
        if (!building.owns_lock()) {
            return entry.json;
        }
        return rebuild();
    }
    std::lock_guard building(m_buildMutex);
    return rebuild();
}

void TopListCache::noteNewBest(int64_t score) {
    // Ties with the lowest listed score can still enter: the greater user id comes first.
    if (score >= m_entryScore.load()) {
        ++m_version;
    }
}

bool TopListCache::isFresh(const Entry& entry) const {
    if (entry.version != m_version.load()) {
        return false;
    }
    return !m_maxAge || Clock::now() - entry.builtAt < *m_maxAge;
}

std::shared_ptr<const std::string> TopListCache::rebuild() {
    // Needs m_buildMutex. Another thread may have rebuilt while this one waited for it.
    {
        std::lock_guard lock(m_entryMutex);
        if (m_entry.json && isFresh(m_entry)) {
            return m_entry.json;
        }
    }
    // Changes noted from here on are not sure to be in this build, so it keeps the count from
    // before it read the store.
    const uint64_t version = m_version.load();
    const Clock::time_point startedAt = Clock::now();
    Build build = m_builder();
    m_entryScore = build.lowestListedScore.value_or(std::numeric_limits<int64_t>::min());
    auto json = std::make_shared<const std::string>(std::move(build.json));
    std::lock_guard lock(m_entryMutex);
    m_entry = {json, version, startedAt};
    return json;
}

} // namespace ranking
