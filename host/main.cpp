/*
 * Turns the arguments into options and hands them to a game session, whose result becomes the exit
 * code; a bad command line ends with 2 and a help request with 0 before a session is made.
 */
#include "host/desktop/CommandLine.h"
#include "host/desktop/GameSession.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    std::optional<CommandLine> options = CommandLine::parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "zerb: %s\n\n%s", error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    return GameSession(*options).run();
}
