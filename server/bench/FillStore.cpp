// Fills a store with ranked players for the benchmark, straight through SQLite or Redis, and writes
// their user ids to a file, one a line, for the load generator's requests.
//   zerb-bench-fill --sqlite FILE --players N --ids FILE
//   zerb-bench-fill --redis HOST:PORT [--redis-prefix P] --players N --ids FILE
#include "server/RedisConnection.h"
#include "server/SqliteCalls.h"
#include "server/SqliteRankingStore.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Player {
    std::string userId;
    int64_t score;
};

std::vector<Player> makePlayers(std::size_t count) {
    std::mt19937_64 random(42);
    std::vector<Player> players(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Distinct 19-digit ids; scores in the game's range, with ties.
        players[i].userId =
            std::to_string(1'000'000'000'000'000'000ULL + i * 7'919'000'000ULL + random() % 1000);
        players[i].score = static_cast<int64_t>(random() % 1'000'000);
    }
    return players;
}

void fillSqlite(const std::string& path, const std::vector<Player>& players) {
    // Opening the store once lays out its tables.
    { ranking::SqliteRankingStore schema(path); }
    sqlite::Connection connection = ranking::openDatabase(path, 5000);
    ranking::execute(connection, "BEGIN");
    sqlite::Statement insert =
        ranking::prepare(connection, "INSERT INTO players (user_id, name, best, created_at)"
                                     " VALUES (?1, ?2, ?3, 0)");
    for (const Player& player : players) {
        sqlite::Statement::Use use(insert);
        ranking::bindText(insert, 1, player.userId);
        ranking::bindText(insert, 2, "Player " + player.userId.substr(0, 8));
        ranking::bindInteger(insert, 3, player.score);
        ranking::nextRow(insert);
    }
    ranking::execute(connection, "COMMIT");
}

void fillRedis(const ranking::RedisSettings& settings, const std::vector<Player>& players) {
    ranking::RedisConnection connection(settings);
    std::vector<std::vector<std::string>> commands;
    for (const Player& player : players) {
        commands.push_back({"HSET", settings.keyPrefix + "player:" + player.userId, "name",
                            "Player " + player.userId.substr(0, 8), "created", "0"});
        commands.push_back(
            {"ZADD", settings.keyPrefix + "ranking", std::to_string(player.score), player.userId});
        if (commands.size() >= 20000) {
            connection.pipeline(commands);
            commands.clear();
        }
    }
    commands.push_back({"SET", settings.keyPrefix + "players", std::to_string(players.size())});
    connection.pipeline(commands);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Fills a ranking store with players for the benchmark."};
    std::string sqlite;
    std::string redis;
    ranking::RedisSettings settings;
    settings.timeout = std::chrono::seconds(30);
    std::size_t count = 10000;
    std::string idsFile;
    app.add_option("--sqlite", sqlite, "SQLite file");
    app.add_option("--redis", redis, "Redis HOST:PORT");
    app.add_option("--redis-prefix", settings.keyPrefix, "prefix of every Redis key");
    app.add_option("--players", count, "players to add")->required();
    app.add_option("--ids", idsFile, "file for the user ids")->required();
    CLI11_PARSE(app, argc, argv);

    const std::vector<Player> players = makePlayers(count);
    try {
        if (!redis.empty()) {
            const std::size_t colon = redis.rfind(':');
            settings.host = redis.substr(0, colon);
            settings.port = std::stoi(redis.substr(colon + 1));
            fillRedis(settings, players);
        } else {
            fillSqlite(sqlite, players);
        }
    } catch (const std::exception& error) {
        std::cerr << "zerb-bench-fill: " << error.what() << "\n";
        return 1;
    }
    std::ofstream ids(idsFile);
    for (const Player& player : players) {
        ids << player.userId << '\n';
    }
    return 0;
}
