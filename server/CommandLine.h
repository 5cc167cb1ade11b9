#pragma once

#include "server/HttpSettings.h"
#include "server/RedisSettings.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ranking {

/// The command line could not be understood; the message says what to change.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Which store to open and where.
struct StoreChoice {
    enum class Kind { Sqlite, Redis };
    Kind kind = Kind::Sqlite;
    std::string sqlitePath = "ranking.db";
    /// Host, port, database and prefix; the login comes from the environment (see openStore).
    RedisSettings redis;
    /// False when neither --sqlite nor --redis was given.
    bool given = false;
};

/// Everything the executable was asked to do.
struct CommandLine {
    enum class Command { Serve, Grant, Top, Help };
    Command command = Command::Serve;
    StoreChoice store;

    // serve
    std::string host = "127.0.0.1";
    int port = 8642;
    HttpSettings http;
    std::size_t rankingSize = 100;

    // grant
    std::string userId;
    int64_t coins = 0;

    // top
    std::size_t limit = 20;
    bool showIds = false;
};

/// Reads the arguments after the program name. The first may name a command ("serve", "grant",
/// "top", "help"); without one the server is started. Throws CommandLineError.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// The text of --help.
std::string usageText();

} // namespace ranking
