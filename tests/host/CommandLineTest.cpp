/*
 * Pins down the contract of `CommandLine::parse`: it takes the arguments without the program's
 * name and returns either the filled options or an empty optional with a reason in `error`. The
 * tests go through a full command line, the defaults, a second option name, a list of mistakes and
 * the help option. Options that may be absent are held as optionals, so that "not given" stays
 * distinct from any real value.
 */
#include "host/desktop/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // An option's value is the next element of the list, while switches such as `--headless` and
    // `--software` take none.
    std::optional<CommandLine> options = CommandLine::parse({"--headless",
                                                             "--frames",
                                                             "120",
                                                             "--data-dir",
                                                             "/tmp/d",
                                                             "--seed",
                                                             "42",
                                                             "--input",
                                                             "in.jsonl",
                                                             "--screenshot",
                                                             "10:a.png",
                                                             "--screenshot",
                                                             "60:b.png",
                                                             "--dump",
                                                             "out.json",
                                                             "--save-trace",
                                                             "trace.jsonl",
                                                             "--name",
                                                             "名前",
                                                             "--resources",
                                                             "/res",
                                                             "--server",
                                                             "http://127.0.0.1:9",
                                                             "--software",
                                                             "--size",
                                                             "2560x1440",
                                                             "--fullscreen",
                                                             "--device",
                                                             "gamepad",
                                                             "--lang",
                                                             "en"},
                                                            error);
    // Ends the test if parsing failed, before the empty optional is dereferenced below, and prints
    // the parser's reason.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 120);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->inputFile, "in.jsonl");
    // A repeated `--screenshot` adds to the list in the order given; "10:a.png" splits at the
    // colon into frame 10 and file "a.png". The outer parentheses keep the macro from splitting
    // the braces at their commas.
    EXPECT_EQ(options->screenshots, (std::vector<CommandLine::Screenshot>{{10, "a.png"}, {60, "b.png"}}));
    EXPECT_EQ(options->dumpFile, "out.json");
    EXPECT_EQ(options->saveTraceFile, "trace.jsonl");
    EXPECT_EQ(options->name, "名前");
    EXPECT_EQ(options->resources, "/res");
    EXPECT_EQ(options->server, "http://127.0.0.1:9");
    EXPECT_TRUE(options->software);
    EXPECT_EQ(options->width, 2560);
    EXPECT_EQ(options->height, 1440);
    // The flag tells a size that was asked for from the default one; the width and height alone
    // cannot show that.
    EXPECT_TRUE(options->sizeGiven);
    EXPECT_TRUE(options->fullscreen);
    EXPECT_EQ(options->device, engine::InputDevice::Gamepad);
    EXPECT_EQ(options->language, "en");
    EXPECT_FALSE(options->help);
}

TEST(CommandLine, NoOptionsMeansAWindow) {
    std::string error;
    // An empty argument list is valid. For `seed` and `device` the checks below test whether a
    // value is present, not whether it is zero.
    std::optional<CommandLine> options = CommandLine::parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->seed);
    EXPECT_EQ(options->width, 1136);
    EXPECT_EQ(options->height, 639);
    EXPECT_FALSE(options->sizeGiven) << "the window's saved size counts";
    EXPECT_FALSE(options->fullscreen);
    EXPECT_FALSE(options->device) << "the platform guesses";
    EXPECT_EQ(options->language, "") << "the system's locale chooses";
}

TEST(CommandLine, TheWindowSizeHasASecondName) {
    std::string error;
    std::optional<CommandLine> options = CommandLine::parse({"--window-size", "2340x1080"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->width, 2340);
    EXPECT_EQ(options->height, 1080);
    // The second name follows the same format as `--size`: a width without a height is refused.
    EXPECT_FALSE(CommandLine::parse({"--window-size", "2340"}, error));
}

TEST(CommandLine, MistakesAreRefusedWithAReason) {
    // Each entry is a whole command line that must fail. Some lack the value after the option;
    // others have one that is malformed or out of range: 4294967296 is one more than the largest
    // unsigned 32-bit number, "5:" has a frame but no file, and "0x600" has no width. `--headless`
    // is refused on its own, though the first test accepts it together with other options.
    const std::vector<std::string> mistakes[] = {
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--seed", "4294967296"},
        {"--screenshot", "10"},
        {"--screenshot", "x:y"},
        {"--screenshot", "5:"},
        {"--bogus"},
        {"--headless"},
        {"--name"},
        {"--size", "2560"},
        {"--size", "0x600"},
        {"--size", "800x-1"},
        {"--size", "99999x9"},
        {"--device", "pen"},
        {"--lang", "fr"},
        {"--lang"},
    };
    for (const std::vector<std::string>& arguments : mistakes) {
        // Declared inside the loop so that the reason for one mistake cannot satisfy the check for
        // the next.
        std::string error;
        EXPECT_FALSE(CommandLine::parse(arguments, error)) << arguments[0];
        EXPECT_FALSE(error.empty()) << arguments[0];
    }
}

// Asking for help is a successful parse with a flag set, not a mistake, and it needs no other
// option beside it.
TEST(CommandLine, HelpIsAccepted) {
    std::string error;
    std::optional<CommandLine> options = CommandLine::parse({"--help"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->help);
    // `find` returns npos when the text is absent, so this requires the usage text to mention
    // `--headless`.
    EXPECT_NE(CommandLine::usage().find("--headless"), std::string::npos);
}

} // namespace
