#pragma once

#include "server/RankingStore.h"
#include "server/support/ServerHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zerbtest {

enum class StoreKind { Sqlite, Redis };

/// Runs a test once with each store: a fresh SQLite file, and a fresh key prefix on the shared
/// test redis-server (skipped, with a message, when redis-server is not installed). A server
/// over the store is running when the test starts.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Another store object over the same data, as a second server instance would open it.
    std::unique_ptr<ranking::RankingStore> openSameStore() const;
    /// Replaces the running server by one with another ranking size.
    void restartServer(std::size_t rankingSize);

    ranking::RankingStore& store() { return *m_store; }
    ServerHarness& server() { return *m_server; }

private:
    std::filesystem::path m_folder;
    std::string m_redisPrefix;
    std::unique_ptr<ranking::RankingStore> m_store;
    std::unique_ptr<ServerHarness> m_server;
};

/// "Sqlite" or "Redis", for test names.
std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info);

/// Makes every StoreTest-derived suite run with both stores.
#define ZERB_INSTANTIATE_STORE_TEST(suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Stores, suite,                                                                  \
                             ::testing::Values(::zerbtest::StoreKind::Sqlite, ::zerbtest::StoreKind::Redis), \
                             ::zerbtest::storeKindName)

/// A fresh empty folder under the system's temporary folder.
std::filesystem::path makeTemporaryFolder();

/// A key prefix no other test in any run of this process has used, so tests that share the test
/// redis-server never see each other's keys, even when a suite is repeated.
std::string makeRedisPrefix(const std::string& purpose);

} // namespace zerbtest
