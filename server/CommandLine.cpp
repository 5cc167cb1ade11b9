/*
 * Turns the words after the program name into a filled CommandLine by way of CLI11, or throws
 * CommandLineError. The parser is built around a CommandLine that the caller owns: its options
 * write straight into the fields, so an option that is not given leaves the field's default, and a
 * command's callback records which command was named. parseCommandLine prepares the words, runs
 * that parser, translates its exceptions and then checks the one rule that spans several options.
 * usageText builds the same parser only to print its help.
 */
#include "server/CommandLine.h"

#include "server/UserId.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>

namespace ranking {
namespace {

// Typed int64_t because CLI::Range takes both bounds as one type; the lower bound is written
// int64_t{1} to match.
constexpr int64_t kMaximumGrant = 1'000'000'000;

/// "HOST:PORT", also "[IPv6]:PORT". Throws CommandLineError.
void parseRedisAddress(const std::string& text, RedisSettings& settings) {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:6379"
    // splits into "[::1]" and "6379", and the brackets are then dropped to leave "::1". A colon in
    // first place would mean no host, so ":6379" is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw CommandLineError("--redis needs HOST:PORT, not \"" + text + "\"");
    }
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    int port = 0;
    const std::string portText = text.substr(colon + 1);
    // from_chars stops at the first character that is not part of the number, so the end pointer
    // must also reach the end of the text: "6379x" parses as 6379 but is refused. A number too
    // large for int comes back as an error, and 70000 fails the range test.
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || port < 1 ||
        port > 65535) {
        throw CommandLineError("--redis needs a port from 1 to 65535, not \"" + portText + "\"");
    }
    // Written only after every check has passed, so a refused address leaves the settings as they
    // were.
    settings.host = host;
    settings.port = port;
}

/// Seconds as a duration option, within `low` and `high`.
CLI::Option* addSeconds(CLI::App& app, const std::string& name, std::chrono::seconds& value, int64_t low,
                        int64_t high, const std::string& description) {
    // The callback keeps a reference to `value`, which must therefore outlive the parsing. The
    // number is read as a plain int64_t and wrapped afterwards, so the range is checked in
    // seconds.
    return app
        .add_option_function<int64_t>(
            name, [&value](int64_t seconds) { value = std::chrono::seconds(seconds); }, description)
        ->check(CLI::Range(low, high));
}

/// --sqlite, --redis, --redis-db and --redis-prefix, which every command takes.
void addStoreOptions(CLI::App& app, StoreChoice& store) {
    // A callback rather than a plain binding, because naming a file also has to select the kind of
    // store and set `given`, which parseCommandLine looks at later.
    app.add_option_function<std::string>(
        "--sqlite",
        [&store](const std::string& path) {
            store.kind = StoreChoice::Kind::Sqlite;
            store.sqlitePath = path;
            store.given = true;
        },
        "one SQLite file (default for serve: ranking.db)");
    app.add_option_function<std::string>(
        "--redis",
        [&store](const std::string& address) {
            // Parsed first, because it may throw: a bad address then changes neither the kind nor
            // `given`. Its CommandLineError is no CLI::ParseError, so it passes through
            // parseCommandLine's handlers with its own message.
            parseRedisAddress(address, store.redis);
            store.kind = StoreChoice::Kind::Redis;
            store.given = true;
        },
        "a Redis server, HOST:PORT, shareable by several server instances");
    // This option and the prefix only adjust the Redis settings and do not set `given`, so "top
    // --redis-db 2" alone still counts as naming no store.
    app.add_option("--redis-db", store.redis.database, "Redis logical database (default 0)")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--redis-prefix", store.redis.keyPrefix, "prefix of every Redis key (default \"zerb:\")");
}

void addServeOptions(CLI::App& serve, CommandLine& line) {
    addStoreOptions(serve, line.store);
    serve.add_option("--host", line.host,
                     "address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)");
    serve.add_option("--port", line.port, "port to listen on (default 8642; 0 picks a free one)")
        ->check(CLI::Range(0, 65535));
    serve.add_option("--threads", line.http.threads, "network threads (default 4)")
        ->check(CLI::Range(1, 4096));
    serve
        .add_option("--store-threads", line.http.storeThreads, "threads that wait for the store (default 32)")
        ->check(CLI::Range(1, 4096));
    serve.add_option("--ranking-size", line.rankingSize, "players listed in a ranking answer (default 100)")
        ->check(CLI::Range(1, 10000));
    addSeconds(serve, "--keep-alive-timeout", line.http.keepAliveTimeout, 1, 3600,
               "seconds an idle connection stays open (default 5)");
    addSeconds(serve, "--request-timeout", line.http.requestDeadline, 1, 3600,
               "seconds for a whole request, headers and body (default 5)");
    // Offered by serve alone, although it is stored with the Redis settings that the other
    // commands fill too.
    addSeconds(serve, "--reward-claim-timeout", line.store.redis.rewardClaimTimeout, 1, 3600,
               "Redis: seconds after which a reward claim left open by a server that died is called off "
               "and its coins queued again (default 60)");
    serve
        .add_option("--max-connections", line.http.maxConnections, "open connections at most (default 10000)")
        ->check(CLI::Range(1, 10'000'000));
    serve
        .add_option("--max-connections-per-address", line.http.maxConnectionsPerAddress,
                    "open connections from one address at most, 0 for no limit (default 256)")
        ->check(CLI::Range(0, 10'000'000));
    serve.add_option("--cors-origin", line.http.corsOrigin,
                     "a web page's origin, such as http://127.0.0.1:8000, whose scripts may read the "
                     "answers (the game's web build served from there); default none");
}

/// The whole command line, filling `line` as it is parsed.
std::unique_ptr<CLI::App> makeApp(CommandLine& line) {
    // The options and callbacks hold references into `line`, so it must stay in place for as long
    // as the app is parsed.
    auto app = std::make_unique<CLI::App>(
        "The ranking server of the game Zerb. \"serve\" (the default) answers the game's requests over\n"
        "HTTP; \"grant\" queues a coin reward that the player's next reward check collects; \"top\" lists\n"
        "the best players.",
        "zerb-ranking-server");
    // At most one command per run. The commands share `line.store`, which works because only the
    // named one has its options parsed.
    app->require_subcommand(0, 1);
    app->footer("The Redis login is read from the environment: ZERB_REDIS_PASSWORD and, for an ACL user,\n"
                "ZERB_REDIS_USERNAME, so that it shows neither in the process list nor in shell histories.");

    CLI::App* serve = app->add_subcommand("serve", "answer the game's requests (the default)");
    addServeOptions(*serve, line);
    serve->callback([&line] { line.command = CommandLine::Command::Serve; });

    CLI::App* grant = app->add_subcommand("grant", "queue coins for a player's next reward check");
    addStoreOptions(*grant, line.store);
    // A CLI11 validator accepts by returning an empty text; anything else is the reason for the
    // refusal.
    grant->add_option("--user", line.userId, "the player's user id")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& id) { return isWellFormedUserId(id) ? "" : "a user id is decimal digits"; },
            "ID"));
    grant->add_option("--coins", line.coins, "coins to grant, 1 to 1000000000")
        ->required()
        ->check(CLI::Range(int64_t{1}, kMaximumGrant));
    grant->callback([&line] { line.command = CommandLine::Command::Grant; });

    CLI::App* top = app->add_subcommand("top", "list the best players");
    addStoreOptions(*top, line.store);
    top->add_option("--limit", line.limit, "players to list (default 20)")->check(CLI::Range(1, 1000000));
    top->add_flag("--show-ids", line.showIds, "print user ids in full; they are the players' credentials");
    top->callback([&line] { line.command = CommandLine::Command::Top; });

    app->add_subcommand("help", "print this text")->callback([&line] {
        line.command = CommandLine::Command::Help;
    });
    return app;
}

// Must list the same names as makeApp: a command missing here would get "serve" put in front of it
// by parseCommandLine.
bool isCommand(const std::string& word) {
    return word == "serve" || word == "grant" || word == "top" || word == "help";
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::vector<std::string> words = arguments;
    // Without a command the server is started: its options then come first.
    if (words.empty() || (!isCommand(words.front()) && words.front() != "--help" && words.front() != "-h")) {
        // {"--port", "9000"} becomes {"serve", "--port", "9000"}. A leading --help or -h is left
        // alone so that it asks for the help of the whole program, not that of serve.
        words.insert(words.begin(), "serve");
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    const std::unique_ptr<CLI::App> app = makeApp(line);
    // CLI11 reports a request for help as an exception derived from ParseError, so the two help
    // handlers have to come before the general one; otherwise --help would end as a
    // CommandLineError.
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        line.command = CommandLine::Command::Help;
        return line;
    } catch (const CLI::CallForAllHelp&) {
        line.command = CommandLine::Command::Help;
        return line;
    } catch (const CLI::ParseError& error) {
        throw CommandLineError(error.what());
    }
    // Checked here rather than by CLI11 because either of two options satisfies it. Serve is
    // exempt and may fall back on its default file, and a request for help has already returned.
    if ((line.command == CommandLine::Command::Grant || line.command == CommandLine::Command::Top) &&
        !line.store.given) {
        // An operator command on the default file would quietly create an empty ranking.
        throw CommandLineError(std::string(line.command == CommandLine::Command::Grant ? "grant" : "top") +
                               " needs --sqlite FILE or --redis HOST:PORT");
    }
    return line;
}

std::string usageText() {
    CommandLine line;
    const std::unique_ptr<CLI::App> app = makeApp(line);
    std::string text = app->help();
    // The program's own help only names the commands, so the options of each are appended.
    // get_subcommand throws for an unknown name, so this list has to follow makeApp.
    for (const char* command : {"serve", "grant", "top"}) {
        text += "\n" + app->get_subcommand(command)->help();
    }
    return text;
}

} // namespace ranking
