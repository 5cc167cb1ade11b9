#include "server/CommandLine.h"

#include "server/UserId.h"

#include <charconv>
#include <limits>

namespace ranking {
namespace {

constexpr int64_t kMaximumGrant = 1'000'000'000;

int64_t parseNumber(const std::string& option, const std::string& text, int64_t minimum, int64_t maximum) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < minimum ||
        value > maximum) {
        throw CommandLineError(option + " needs a whole number from " + std::to_string(minimum) + " to " +
                               std::to_string(maximum) + ", not \"" + text + "\"");
    }
    return value;
}

/// "HOST:PORT", also "[IPv6]:PORT".
void parseRedisAddress(const std::string& text, RedisSettings& settings) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw CommandLineError("--redis needs HOST:PORT, not \"" + text + "\"");
    }
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    settings.host = host;
    settings.port = static_cast<int>(parseNumber("--redis", text.substr(colon + 1), 1, 65535));
}

class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    bool done() const { return m_next >= m_arguments.size(); }
    const std::string& peek() const { return m_arguments[m_next]; }
    const std::string& take() { return m_arguments[m_next++]; }

    const std::string& valueOf(const std::string& option) {
        if (done()) {
            throw CommandLineError(option + " needs a value");
        }
        return take();
    }

private:
    const std::vector<std::string>& m_arguments;
    std::size_t m_next = 0;
};

bool optionBelongsTo(const std::string& option, CommandLine::Command command) {
    using Command = CommandLine::Command;
    if (option == "--sqlite" || option == "--redis" || option == "--redis-db" || option == "--redis-prefix") {
        return true;
    }
    if (option == "--host" || option == "--port" || option == "--threads" || option == "--store-threads" ||
        option == "--ranking-size" || option == "--keep-alive-timeout" || option == "--request-timeout" ||
        option == "--max-connections" || option == "--max-connections-per-address") {
        return command == Command::Serve;
    }
    if (option == "--user" || option == "--coins") {
        return command == Command::Grant;
    }
    if (option == "--limit" || option == "--show-ids") {
        return command == Command::Top;
    }
    return false;
}

const char* commandName(CommandLine::Command command) {
    switch (command) {
    case CommandLine::Command::Serve:
        return "serve";
    case CommandLine::Command::Grant:
        return "grant";
    case CommandLine::Command::Top:
        return "top";
    case CommandLine::Command::Help:
        return "help";
    }
    return "";
}

void readOption(const std::string& option, ArgumentReader& reader, CommandLine& line) {
    StoreChoice& store = line.store;
    if (option == "--sqlite") {
        store.kind = StoreChoice::Kind::Sqlite;
        store.sqlitePath = reader.valueOf(option);
        store.given = true;
    } else if (option == "--redis") {
        store.kind = StoreChoice::Kind::Redis;
        parseRedisAddress(reader.valueOf(option), store.redis);
        store.given = true;
    } else if (option == "--redis-db") {
        store.redis.database =
            static_cast<int>(parseNumber(option, reader.valueOf(option), 0, std::numeric_limits<int>::max()));
    } else if (option == "--redis-prefix") {
        store.redis.keyPrefix = reader.valueOf(option);
    } else if (option == "--host") {
        line.host = reader.valueOf(option);
    } else if (option == "--port") {
        line.port = static_cast<int>(parseNumber(option, reader.valueOf(option), 0, 65535));
    } else if (option == "--threads") {
        line.http.threads = static_cast<std::size_t>(parseNumber(option, reader.valueOf(option), 1, 4096));
    } else if (option == "--store-threads") {
        line.http.storeThreads =
            static_cast<std::size_t>(parseNumber(option, reader.valueOf(option), 1, 4096));
    } else if (option == "--request-timeout") {
        line.http.requestDeadline =
            std::chrono::seconds(parseNumber(option, reader.valueOf(option), 1, 3600));
    } else if (option == "--max-connections") {
        line.http.maxConnections =
            static_cast<std::size_t>(parseNumber(option, reader.valueOf(option), 1, 10'000'000));
    } else if (option == "--max-connections-per-address") {
        line.http.maxConnectionsPerAddress =
            static_cast<std::size_t>(parseNumber(option, reader.valueOf(option), 0, 10'000'000));
    } else if (option == "--keep-alive-timeout") {
        line.http.keepAliveTimeout =
            std::chrono::seconds(parseNumber(option, reader.valueOf(option), 1, 3600));
    } else if (option == "--ranking-size") {
        line.rankingSize = static_cast<std::size_t>(parseNumber(option, reader.valueOf(option), 1, 10000));
    } else if (option == "--user") {
        line.userId = reader.valueOf(option);
        if (!isWellFormedUserId(line.userId)) {
            throw CommandLineError("--user needs a user id (decimal digits)");
        }
    } else if (option == "--coins") {
        line.coins = parseNumber(option, reader.valueOf(option), 1, kMaximumGrant);
    } else if (option == "--limit") {
        line.limit = static_cast<std::size_t>(parseNumber(option, reader.valueOf(option), 1, 1000000));
    } else if (option == "--show-ids") {
        line.showIds = true;
    }
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    using Command = CommandLine::Command;
    CommandLine line;
    ArgumentReader reader(arguments);
    if (!reader.done() && !reader.peek().starts_with("-")) {
        const std::string& name = reader.take();
        if (name == "serve") {
            line.command = Command::Serve;
        } else if (name == "grant") {
            line.command = Command::Grant;
        } else if (name == "top") {
            line.command = Command::Top;
        } else if (name == "help") {
            line.command = Command::Help;
        } else {
            throw CommandLineError("unknown command \"" + name + "\"");
        }
    }
    while (!reader.done()) {
        const std::string& option = reader.take();
        if (option == "--help" || option == "-h") {
            line.command = Command::Help;
            return line;
        }
        if (!optionBelongsTo(option, line.command)) {
            throw CommandLineError("unknown option \"" + option + "\" for " + commandName(line.command));
        }
        readOption(option, reader, line);
    }
    if (line.command == Command::Grant || line.command == Command::Top) {
        // An operator command on the default file would quietly create an empty ranking.
        if (!line.store.given) {
            throw CommandLineError(std::string(commandName(line.command)) +
                                   " needs --sqlite FILE or --redis HOST:PORT");
        }
    }
    if (line.command == Command::Grant && (line.userId.empty() || line.coins == 0)) {
        throw CommandLineError("grant needs --user ID and --coins N");
    }
    return line;
}

std::string usageText() {
    return R"(Usage:
  zerb-ranking-server [serve] [STORE] [--host HOST] [--port N] [--threads N] [--store-threads N]
                      [--ranking-size N] [--keep-alive-timeout SECONDS] [--request-timeout SECONDS]
                      [--max-connections N] [--max-connections-per-address N]
  zerb-ranking-server grant STORE --user ID --coins N
  zerb-ranking-server top STORE [--limit N] [--show-ids]
  zerb-ranking-server --help

The ranking server of the game Zerb. "serve" (the default) answers the game's requests over HTTP;
"grant" queues a coin reward that the player's next reward check collects; "top" lists the best
players.

STORE:
  --sqlite FILE         one SQLite file (default for serve: ranking.db)
  --redis HOST:PORT     a Redis server, shareable by several server instances
  --redis-db N          Redis logical database (default 0)
  --redis-prefix TEXT   prefix of every Redis key (default "zerb:")
  The Redis login is read from the environment: ZERB_REDIS_PASSWORD and, for an ACL user,
  ZERB_REDIS_USERNAME.

serve:
  --host HOST           address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)
  --port N              port to listen on (default 8642; 0 picks a free one)
  --threads N           network threads (default 4)
  --store-threads N     threads that wait for the store (default 32)
  --ranking-size N      players listed in a ranking answer (default 100)
  --keep-alive-timeout SECONDS
                        how long an idle connection stays open (default 5)
  --request-timeout SECONDS
                        time for a whole request, headers and body (default 5)
  --max-connections N   open connections at most (default 10000)
  --max-connections-per-address N
                        open connections from one address at most, 0 for no limit (default 256)

grant:
  --user ID             the player's user id
  --coins N             coins to grant, 1 to 1000000000

top:
  --limit N             players to list (default 20)
  --show-ids            print user ids in full; they are the players' credentials
)";
}

} // namespace ranking
