#include "server/CommandLine.h"

#include <gtest/gtest.h>

using namespace ranking;

namespace {

using Arguments = std::vector<std::string>;

} // namespace

TEST(CommandLineTest, ServeIsTheDefaultWithTheDocumentedDefaults) {
    const CommandLine line = parseCommandLine({});
    EXPECT_EQ(line.command, CommandLine::Command::Serve);
    EXPECT_EQ(line.store.kind, StoreChoice::Kind::Sqlite);
    EXPECT_EQ(line.store.sqlitePath, "ranking.db");
    EXPECT_EQ(line.host, "127.0.0.1");
    EXPECT_EQ(line.port, 8642);
    EXPECT_EQ(line.http.threads, 4u);
    EXPECT_EQ(line.rankingSize, 100u);
}

TEST(CommandLineTest, ReadsTheOptionsOfEachCommand) {
    const CommandLine play = parseCommandLine(
        {"--port", "8642", "--sqlite", "/data/ranking.db", "--cors-origin", "http://127.0.0.1:8000"});
    EXPECT_EQ(play.store.sqlitePath, "/data/ranking.db");
    EXPECT_EQ(play.http.corsOrigin, "http://127.0.0.1:8000");

    const CommandLine redis = parseCommandLine(
        {"serve", "--redis", "10.0.0.5:6380", "--redis-db", "3", "--redis-prefix", "zb:", "--host", "0.0.0.0",
         "--port", "0", "--threads", "200", "--ranking-size", "50", "--keep-alive-timeout", "30"});
    EXPECT_EQ(redis.store.kind, StoreChoice::Kind::Redis);
    EXPECT_EQ(redis.store.redis.host, "10.0.0.5");
    EXPECT_EQ(redis.store.redis.port, 6380);
    EXPECT_EQ(redis.store.redis.database, 3);
    EXPECT_EQ(redis.store.redis.keyPrefix, "zb:");
    EXPECT_EQ(redis.host, "0.0.0.0");
    EXPECT_EQ(redis.port, 0);
    EXPECT_EQ(redis.http.threads, 200u);
    EXPECT_EQ(redis.rankingSize, 50u);
    EXPECT_EQ(redis.http.keepAliveTimeout, std::chrono::seconds(30));

    const CommandLine ipv6 = parseCommandLine({"--redis", "[::1]:6379"});
    EXPECT_EQ(ipv6.store.redis.host, "::1");

    const CommandLine grant =
        parseCommandLine({"grant", "--sqlite", "r.db", "--user", "1234567890123456789", "--coins", "250"});
    EXPECT_EQ(grant.command, CommandLine::Command::Grant);
    EXPECT_EQ(grant.userId, "1234567890123456789");
    EXPECT_EQ(grant.coins, 250);

    const CommandLine top =
        parseCommandLine({"top", "--redis", "localhost:6379", "--limit", "5", "--show-ids"});
    EXPECT_EQ(top.command, CommandLine::Command::Top);
    EXPECT_EQ(top.limit, 5u);
    EXPECT_TRUE(top.showIds);

    EXPECT_EQ(parseCommandLine({"--help"}).command, CommandLine::Command::Help);
    EXPECT_EQ(parseCommandLine({"grant", "-h"}).command, CommandLine::Command::Help);
    EXPECT_EQ(parseCommandLine({"help"}).command, CommandLine::Command::Help);
}

TEST(CommandLineTest, RefusesWhatItCannotUse) {
    // Numbers must be whole and in range: "80x" has trailing text, and 65536 is one above the
    // highest port, 65535. Coins of 0 and 1000000001 are both refused, so a grant has an upper
    // limit as well as a lower one. Options belonging to a different command are errors, not
    // ignored.
    const Arguments cases[] = {
        {"launch"},
        {"--port"},
        {"--port", "80x"},
        {"--port", "65536"},
        {"--port", "-1"},
        {"--threads", "0"},
        {"--ranking-size", "0"},
        {"--redis", "localhost"},
        {"--redis", "localhost:0"},
        {"--redis", ":6379"},
        {"--redis-db", "-1"},
        {"--bogus"},
        {"--user", "123"},                              // a grant option for serve
        {"top", "--port", "1"},                         // a serve option for top
        {"grant", "--user", "123", "--coins", "5"},     // no store named
        {"grant", "--sqlite", "r.db", "--coins", "5"},  // no user
        {"grant", "--sqlite", "r.db", "--user", "123"}, // no coins
        {"grant", "--sqlite", "r.db", "--user", "12a", "--coins", "5"},
        {"grant", "--sqlite", "r.db", "--user", "123", "--coins", "0"},
        {"grant", "--sqlite", "r.db", "--user", "123", "--coins", "1000000001"},
        {"top", "--limit", "3"}, // no store named
    };
    for (const Arguments& arguments : cases) {
        // The arguments joined into one string, so that a failure tells which case did not throw.
        std::string joined;
        for (const std::string& argument : arguments) {
            joined += argument + " ";
        }
        EXPECT_THROW(parseCommandLine(arguments), CommandLineError) << joined;
    }
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string usage = usageText();
    for (const char* option :
         {"--sqlite", "--redis", "--redis-db", "--redis-prefix", "--host", "--port", "--threads",
          "--ranking-size", "--keep-alive-timeout", "--user", "--coins", "--limit", "--show-ids",
          "--cors-origin", "ZERB_REDIS_PASSWORD", "grant", "top"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}
