/*
 * Compares the ranking of a real server process over about a million players with ranks counted
 * naively in the test. The players are generated once, written directly into SQLite or Redis, and
 * the server is started on that data afterwards. Answers are then fetched over raw HTTP and
 * checked twice: the whole top list of 100, and the own rank of players sampled across the data.
 * The fill functions and the checks must agree on how a name is derived from a user id.
 */
#include "server/RedisConnection.h"
#include "server/SqliteCalls.h"
#include "server/support/RawConnection.h"
#include "server/support/RedisProcess.h"
#include "server/support/ServerProcess.h"
#include "server/support/StoreTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

using namespace zerbtest;

namespace {

constexpr std::size_t kPlayers = 1'000'000;

struct Player {
    std::string userId;
    int64_t score;
};

/// A million players with scores from a narrow range, so that nearly everyone shares a score
/// with hundreds of others.
std::vector<Player> makePlayers() {
    // The fixed seed makes every run rank the same players, so a failure can be repeated.
    std::mt19937_64 random(20251224);
    std::vector<Player> players(kPlayers);
    for (std::size_t i = 0; i < kPlayers; ++i) {
        // 19 digits, distinct, in no particular order.
        players[i].userId =
            std::to_string(1'000'000'000'000'000'000ULL + random() % 8'000'000'000'000'000'000ULL);
        // Scores run from 0 to 4999, so a million players give about 200 per score and ties are
        // tested everywhere.
        players[i].score = static_cast<int64_t>(random() % 5000);
    }
    // std::unique removes only neighbouring duplicates, so the ids must be sorted first. All ids
    // have 19 digits, which makes text order the same as numeric order.
    std::sort(players.begin(), players.end(),
              [](const Player& a, const Player& b) { return a.userId < b.userId; });
    // A repeated id would break the primary key in SQLite and merge two players in Redis. The
    // result may therefore hold slightly fewer than kPlayers, and callers use its size instead.
    players.erase(std::unique(players.begin(), players.end(),
                              [](const Player& a, const Player& b) { return a.userId == b.userId; }),
                  players.end());
    return players;
}

/// Written straight into the store, as the server would have left them, for speed.
void fillSqlite(const std::filesystem::path& file, const std::vector<Player>& players) {
    sqlite::Connection connection = ranking::openDatabase(file.string(), 5000);
    ranking::execute(connection,
                     "CREATE TABLE players (user_id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL,"
                     " best INTEGER, created_at INTEGER NOT NULL)");
    // One transaction around all inserts; otherwise SQLite would commit each row by itself, which
    // is far slower.
    ranking::execute(connection, "BEGIN");
    sqlite::Statement insert = ranking::prepare(connection, "INSERT INTO players VALUES (?1, ?2, ?3, 0)");
    for (const Player& player : players) {
        sqlite::Statement::Use use(insert);
        ranking::bindText(insert, 1, player.userId);
        // The test rebuilds this name from the user id to check the top list, so both fill
        // functions must use the same rule.
        ranking::bindText(insert, 2, "P" + player.userId.substr(0, 6));
        ranking::bindInteger(insert, 3, player.score);
        ranking::nextRow(insert);
    }
    ranking::execute(connection, "COMMIT");
}

void fillRedis(const ranking::RedisSettings& settings, const std::vector<Player>& players) {
    ranking::RedisConnection connection(settings);
    std::vector<std::vector<std::string>> commands;
    // ZADD takes score and member pairs after the key, so many players share one command. The
    // first two elements are the command and the key.
    std::vector<std::string> ranking = {"ZADD", settings.keyPrefix + "ranking"};
    for (const Player& player : players) {
        commands.push_back({"HSET", settings.keyPrefix + "player:" + player.userId, "name",
                            "P" + player.userId.substr(0, 6)});
        ranking.push_back(std::to_string(player.score));
        ranking.push_back(player.userId);
        // With two leading elements and two per player, the size reaches 2000 after 999 players: 2
        // + 2 * 999.
        if (ranking.size() >= 2000) {
            commands.push_back(std::move(ranking));
            // The vector was moved from, so it is given its command and key again before the next
            // player is added.
            ranking = {"ZADD", settings.keyPrefix + "ranking"};
        }
        // Sending in batches keeps the queued commands from growing to a million entries.
        if (commands.size() >= 10000) {
            connection.pipeline(commands);
            commands.clear();
        }
    }
    // A size of 2 means no pairs were added since the last ZADD, and Redis rejects a ZADD without
    // any.
    if (ranking.size() > 2) {
        commands.push_back(std::move(ranking));
    }
    connection.pipeline(commands);
}

class RankingAtScaleTest : public ::testing::TestWithParam<StoreKind> {};
INSTANTIATE_TEST_SUITE_P(Stores, RankingAtScaleTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Redis),
                         storeKindName);

nlohmann::json rankingFor(const ServerProcess& server, const std::string& userId) {
    RawConnection connection(server.port());
    const std::string body = "uid=" + userId;
    connection.send("POST /Zerb/ranking_json.php HTTP/1.1\r\nHost: zerb\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::string answer = connection.receiveAnswer(10000);
    // Skips the four bytes of the blank line that ends the headers, leaving the JSON body.
    return nlohmann::json::parse(answer.substr(answer.find("\r\n\r\n") + 4));
}

} // namespace

TEST_P(RankingAtScaleTest, AMillionPlayersAreRankedAsANaiveCountRanksThem) {
    const std::filesystem::path folder = makeTemporaryFolder();
    const std::vector<Player> players = makePlayers();
    std::vector<std::string> options;
    if (GetParam() == StoreKind::Redis) {
        RedisProcess* redis = RedisProcess::shared();
        if (redis == nullptr) {
            GTEST_SKIP() << "redis-server is not installed";
        }
        fillRedis(redis->settings("scale:"), players);
        options = {"--redis", "127.0.0.1:" + std::to_string(redis->port()), "--redis-prefix", "scale:"};
    } else {
        fillSqlite(folder / "ranking.db", players);
        options = {"--sqlite", (folder / "ranking.db").string()};
    }
    // Started after the fill, so the server finds the complete data when it opens the store.
    const ServerProcess server(options);

    // The top list: best first, the greater user id first among equal scores, shared ranks.
    std::vector<Player> bestFirst = players;
    // Only the first 100 places are put in order, which is all the top list needs and cheaper than
    // sorting everyone.
    std::partial_sort(bestFirst.begin(), bestFirst.begin() + 100, bestFirst.end(),
                      [](const Player& a, const Player& b) {
                          return a.score != b.score ? a.score > b.score : a.userId > b.userId;
                      });
    const nlohmann::json first = rankingFor(server, players[0].userId);
    const nlohmann::json& world = first.at("world_normal");
    ASSERT_EQ(world.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        // A rank is one more than the number of strictly better scores, so equals share it: 4999,
        // 4999, 4998 rank 1, 1, 3. Counting the entries before i is enough because the list is
        // sorted by score.
        const int64_t better = std::count_if(bestFirst.begin(), bestFirst.begin() + static_cast<long>(i),
                                             [&](const Player& p) { return p.score > bestFirst[i].score; });
        EXPECT_EQ(world[i].at("name"), "P" + bestFirst[i].userId.substr(0, 6)) << i;
        EXPECT_EQ(world[i].at("score"), std::to_string(bestFirst[i].score)) << i;
        EXPECT_EQ(world[i].at("rank"), std::to_string(better + 1)) << i;
    }

    // Own ranks of players spread over the whole range, against counting every better player.
    for (std::size_t i = 0; i < players.size(); i += players.size() / 40) {
        const int64_t better = std::count_if(players.begin(), players.end(),
                                             [&](const Player& p) { return p.score > players[i].score; });
        EXPECT_EQ(rankingFor(server, players[i].userId).at("myrank_normal"), better + 1) << players[i].score;
    }
    if (GetParam() == StoreKind::Redis) {
        // The Redis process is shared, so the million players are dropped here. ASYNC lets Redis
        // free the memory in the background.
        ranking::RedisConnection(RedisProcess::shared()->settings("")).command({"FLUSHALL", "ASYNC"});
    }
    std::filesystem::remove_all(folder);
}
