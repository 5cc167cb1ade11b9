/*
 * Turns the argument list into a CommandLine value with a CLI11 parser. makeParser declares the
 * options and ties most of them straight to fields. The screenshot and size texts land in plain
 * strings instead, which parse converts once CLI11 has accepted them. The functions that convert
 * these texts also check them during parsing, so a text that reaches the conversion is known to be
 * well formed. usage builds the same parser, which keeps the help in step with what parse accepts.
 */
#include "host/desktop/CommandLine.h"

#include "game/store/GameTexts.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

namespace {

// Upper limit for width and height, each checked on its own: 16384x16384 passes, 16385x1 does not.
constexpr int MAX_SIZE = 16384;

constexpr const char* INPUT_EXAMPLES =
    "Timed input (--input) is one JSON object per line, e.g.\n"
    "  {\"frame\":30,\"touch\":\"began\",\"id\":0,\"x\":568,\"y\":426}\n"
    "  {\"frame\":90,\"key\":\"released\",\"name\":\"Escape\"}\n"
    "  {\"frame\":95,\"mouse\":\"pressed\",\"button\":\"right\",\"x\":700,\"y\":500}\n"
    "  {\"frame\":100,\"pad\":\"pressed\",\"button\":\"a\"}\n"
    "  {\"frame\":101,\"pad\":\"axis\",\"axis\":\"leftx\",\"value\":-1.0}\n"
    "  {\"frame\":120,\"app\":\"background\"}\n"
    "In a window only the pad lines play, through a virtual gamepad.\n";

/// "FRAME:FILE" as a screenshot; nothing when the text has another form.
std::optional<CommandLine::Screenshot> parseScreenshot(const std::string& text) {
    // The first colon splits the text, so the file name may hold further colons: "30:a:b.png" is
    // frame 30 and file "a:b.png".
    size_t colon = text.find(':');
    // Both halves must be non-empty: ":a.png" has its colon at 0, and "30:" has it at 2 with a
    // size of 3.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) {
        return std::nullopt;
    }
    CommandLine::Screenshot shot;
    const char* end = text.data() + colon;
    // from_chars accepts no sign for the unsigned frame and stops at the first character that is
    // no digit. Comparing last with end is what refuses "3x:a.png", while a number too large for
    // 64 bits sets error.
    auto [last, error] = std::from_chars(text.data(), end, shot.frame);
    if (error != std::errc() || last != end) {
        return std::nullopt;
    }
    shot.file = text.substr(colon + 1);
    return shot;
}

/// "WIDTHxHEIGHT" in pixels, each 1 to 16384; nothing when the text has another form.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    // Only a lower-case x separates the numbers; "800X600" is refused.
    size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    const char* end = text.data() + text.size();
    // Both reads must use up their whole half. In "800x600x2" the second stops at the next x,
    // short of end, and in "800x" it gets an empty range, which from_chars reports as an error.
    auto [widthEnd, widthError] = std::from_chars(text.data(), text.data() + cross, width);
    auto [heightEnd, heightError] = std::from_chars(text.data() + cross + 1, end, height);
    // from_chars does accept a minus sign for int, so "-5x600" reads cleanly and is turned away
    // only by the lower bound.
    if (widthError != std::errc() || widthEnd != text.data() + cross || heightError != std::errc() ||
        heightEnd != end || width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

/// The options of `zerb`, bound to the fields of `options` and to the texts of the options read
/// after parsing (all must outlive the parser).
std::unique_ptr<CLI::App> makeParser(CommandLine& options, std::vector<std::string>& screenshots,
                                     std::string& size) {
    auto app = std::make_unique<CLI::App>("Plays Zerb in a window, or headless for scripted runs.", "zerb");
    // --help is one of the options the caller answers, not an exit from inside the parser.
    app->set_help_flag();
    // These names are free only because the built-in help flag was removed just above; CLI11
    // throws when a name is added twice.
    app->add_flag("-h,--help", options.help, "show this text");
    app->add_flag("--headless", options.headless,
                  "run --frames N frames without a window (silent), then exit");
    // The range refuses negative counts, which parse and the headless loop rely on. Zero passes
    // here and is dealt with in parse. The empty description keeps the range out of the help text.
    app->add_option("--frames", options.frames, "frames to run headless")
        ->type_name("N")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()).description(""));
    app->add_option("--data-dir", options.dataDir, "folder of the saved state and the notifications")
        ->type_name("DIR");
    // The field is an optional, so seed 0 stays distinct from no seed at all.
    app->add_option("--seed", options.seed, "repeatable random numbers (0 to 4294967295)")->type_name("S");
    app->add_option("--input", options.inputFile,
                    "timed input, one JSON object per line (headless; its pad lines in a window too)")
        ->type_name("FILE");
    // A CLI11 check returns an empty string for accepted text and the error message otherwise,
    // hence the inverted look of the lambda.
    app->add_option("--screenshot", screenshots,
                    "PNG of the picture after FRAME frames (headless; repeatable)")
        ->type_name("FRAME:FILE")
        ->check([](const std::string& text) {
            return parseScreenshot(text) ? std::string() : "needs FRAME:FILE, not \"" + text + "\"";
        });
    app->add_option("--dump", options.dumpFile, "at exit, write the scene, battle and saved state as JSON")
        ->type_name("FILE");
    app->add_option("--save-trace", options.saveTraceFile,
                    "write the saved state at the start and after every frame that changed it, one JSON "
                    "line each (headless)")
        ->type_name("FILE");
    // Kept as text because one value fills two fields; parse splits it afterwards.
    app->add_option("--size,--window-size", size, "pixels of the window or the headless picture (1136x639)")
        ->type_name("WxH")
        ->check([](const std::string& text) {
            return parseSize(text) ? std::string()
                                   : "needs WIDTHxHEIGHT in pixels, such as 2560x1440, not \"" + text + "\"";
        });
    app->add_option("--name", options.name, "register under NAME instead of asking")->type_name("NAME");
    app->add_option("--resources", options.resources,
                    "the game's resource folder (or ZERB_RESOURCES); found without either when installed "
                    "or run from a build")
        ->type_name("DIR");
    app->add_option("--server", options.server, "base address of the ranking server")->type_name("URL");
    app->add_flag("--software", options.software, "use the software renderer");
    app->add_flag("--fullscreen", options.fullscreen,
                  "start in fullscreen (F11 switches; the choice is kept)");
    // The transformer swaps the word for its enum value before the field is set and refuses words
    // that are not in the map. A new device needs an entry here and its word in the help below.
    const std::map<std::string, engine::InputDevice> devices{{"touch", engine::InputDevice::Touch},
                                                             {"mouse", engine::InputDevice::Mouse},
                                                             {"keyboard", engine::InputDevice::Keyboard},
                                                             {"gamepad", engine::InputDevice::Gamepad}};
    app->add_option("--device", options.device,
                    "the device whose controls the screens show until the player uses one: touch, "
                    "mouse, keyboard or gamepad (keyboard on the desktop)")
        ->type_name("KIND")
        ->transform(CLI::CheckedTransformer(devices));
    // The accepted values come from GameTexts::LANGUAGES, but the "ja|en" in the help is written
    // by hand and has to follow when that list changes.
    app->add_option("--lang", options.language, "the game's language (default: the system's, else ja)")
        ->type_name("ja|en")
        ->check(CLI::IsMember(GameTexts::LANGUAGES));
    app->footer(INPUT_EXAMPLES);
    return app;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    // The parser holds references to these three locals, so they are declared before it and
    // outlive it.
    CommandLine options;
    std::vector<std::string> screenshots;
    std::string size;
    std::unique_ptr<CLI::App> app = makeParser(options, screenshots, size);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // CLI11 reports unknown options, missing values and refused checks by throwing; here that
    // becomes the error text and an empty result.
    try {
        app->parse(reversed);
    } catch (const CLI::ParseError& mistake) {
        error = mistake.what();
        return std::nullopt;
    }
    // Dereferencing without a test is sound because the option's check has already run
    // parseScreenshot on each of these texts.
    for (const std::string& text : screenshots) {
        options.screenshots.push_back(*parseScreenshot(text));
    }
    // Without --size the text stays empty, and width and height keep their defaults of 1136 and
    // 639.
    if (!size.empty()) {
        std::tie(options.width, options.height) = *parseSize(size);
        options.sizeGiven = true;
    }
    // A count of 0 can mean that --frames was missing or that 0 was given; both are refused.
    // Asking for help is exempt, so "--headless --help" still gets its answer.
    if (options.headless && options.frames == 0 && !options.help) {
        error = "--headless needs --frames N";
        return std::nullopt;
    }
    return options;
}

// Nothing is parsed here: the locals exist only because makeParser needs something to bind the
// options to.
std::string CommandLine::usage() {
    CommandLine options;
    std::vector<std::string> screenshots;
    std::string size;
    return makeParser(options, screenshots, size)->help();
}
