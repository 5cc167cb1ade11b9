/*
 * Turns the parsed store choice into an open store, or into a line for the log. The two share
 * nothing but the choice.
 */
#include "server/StoreFactory.h"

#include "server/RedisRankingStore.h"
#include "server/SqliteRankingStore.h"

#include <cstdlib>

namespace ranking {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // getenv() gives null for an unset variable, which must not reach std::string; unset and empty
    // therefore look the same to openStore().
    return value ? value : "";
}

} // namespace

std::unique_ptr<RankingStore> openStore(const StoreChoice& choice) {
    if (choice.kind == StoreChoice::Kind::Sqlite) {
        return std::make_unique<SqliteRankingStore>(choice.sqlitePath);
    }
    // The login goes into a copy, so the caller's choice stays as it was.
    RedisSettings settings = choice.redis;
    settings.username = environment("ZERB_REDIS_USERNAME");
    settings.password = environment("ZERB_REDIS_PASSWORD");
    return std::make_unique<RedisRankingStore>(std::move(settings));
}

std::string describeStore(const StoreChoice& choice) {
    if (choice.kind == StoreChoice::Kind::Sqlite) {
        return "sqlite " + choice.sqlitePath;
    }
    const RedisSettings& redis = choice.redis;
    return "redis " + redis.host + ":" + std::to_string(redis.port) + " db " +
           std::to_string(redis.database) + " prefix \"" + redis.keyPrefix + "\"";
}

} // namespace ranking
