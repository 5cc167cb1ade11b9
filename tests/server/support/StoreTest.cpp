/*
 * Gives each store test its own data: a temporary folder for SQLite, or an unused key prefix for
 * Redis. SetUp opens the store and then starts a server over it, and TearDown undoes this in
 * reverse. The folder or prefix is kept for the whole test, so openSameStore can reach the same
 * data again.
 */
#include "server/support/StoreTest.h"

#include "server/RedisRankingStore.h"
#include "server/SqliteRankingStore.h"
#include "server/support/RedisProcess.h"

#include <atomic>
#include <unistd.h>

namespace zerbtest {

std::filesystem::path makeTemporaryFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which then
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "zerb-server-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

std::string makeRedisPrefix(const std::string& purpose) {
    static std::atomic<int> counter{0};
    // In process 4242 the first call with "test" gives "test4242-0:", the next "test4242-1:".
    return purpose + std::to_string(getpid()) + "-" + std::to_string(counter++) + ":";
}

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Redis";
}

void StoreTest::SetUp() {
    if (GetParam() == StoreKind::Redis) {
        if (RedisProcess::shared() == nullptr) {
            // This returns from SetUp with store and server still null; TearDown runs all the
            // same, and its resets and the empty-folder check allow for that.
            GTEST_SKIP()
                << "redis-server is not installed (looked in /usr/bin and PATH); the Redis store is not "
                   "tested. Install the redis-server package to run these cases.";
        }
        m_redisPrefix = makeRedisPrefix("test");
    } else {
        m_folder = makeTemporaryFolder();
    }
    m_store = openSameStore();
    m_server = std::make_unique<ServerHarness>(*m_store);
}

void StoreTest::TearDown() {
    // The server works on the store by reference, so it has to end first.
    m_server.reset();
    m_store.reset();
    if (!m_folder.empty()) {
        std::filesystem::remove_all(m_folder);
    }
}

std::unique_ptr<ranking::RankingStore> StoreTest::openSameStore() const {
    if (GetParam() == StoreKind::Redis) {
        return std::make_unique<ranking::RedisRankingStore>(RedisProcess::shared()->settings(m_redisPrefix));
    }
    return std::make_unique<ranking::SqliteRankingStore>((m_folder / "ranking.db").string());
}

void StoreTest::restartServer(std::size_t rankingSize) {
    m_server.reset();
    m_server = std::make_unique<ServerHarness>(*m_store, rankingSize);
}

} // namespace zerbtest
