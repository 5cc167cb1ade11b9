#include "host/desktop/CommandLine.h"

#include <charconv>

namespace {

template <class Number>
bool parseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--software") {
            options.software = true;
        } else if (option == "--frames") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (!parseNumber(text, options.frames) || options.frames < 0) {
                error = "--frames needs a number of frames, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (option == "--seed") {
            uint32_t seed = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            if (!parseNumber(text, seed)) {
                error = "--seed needs a number from 0 to 4294967295, not \"" + text + "\"";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (option == "--screenshot") {
            if (!value(text)) {
                return std::nullopt;
            }
            size_t colon = text.find(':');
            Screenshot shot;
            if (colon == std::string::npos || colon + 1 >= text.size() ||
                !parseNumber(text.substr(0, colon), shot.frame)) {
                error = "--screenshot needs FRAME:FILE, not \"" + text + "\"";
                return std::nullopt;
            }
            shot.file = text.substr(colon + 1);
            options.screenshots.push_back(shot);
        } else if (option == "--size") {
            if (!value(text)) {
                return std::nullopt;
            }
            size_t cross = text.find('x');
            if (cross == std::string::npos || !parseNumber(text.substr(0, cross), options.width) ||
                !parseNumber(text.substr(cross + 1), options.height) || options.width < 1 ||
                options.height < 1 || options.width > 16384 || options.height > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels, such as 2560x1440, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (option == "--data-dir") {
            if (!value(options.dataDir)) {
                return std::nullopt;
            }
        } else if (option == "--input") {
            if (!value(options.inputFile)) {
                return std::nullopt;
            }
        } else if (option == "--dump") {
            if (!value(options.dumpFile)) {
                return std::nullopt;
            }
        } else if (option == "--save-trace") {
            if (!value(options.saveTraceFile)) {
                return std::nullopt;
            }
        } else if (option == "--name") {
            if (!value(options.name)) {
                return std::nullopt;
            }
        } else if (option == "--resources") {
            if (!value(options.resources)) {
                return std::nullopt;
            }
        } else if (option == "--server") {
            if (!value(options.server)) {
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + option + "\"";
            return std::nullopt;
        }
    }
    if (options.headless && options.frames == 0 && !options.help) {
        error = "--headless needs --frames N";
        return std::nullopt;
    }
    return options;
}

std::string CommandLine::usage() {
    return "Usage: zerb [options]\n"
           "Plays Zerb in a window, or headless for scripted runs.\n"
           "\n"
           "  --headless --frames N   run N frames without a window (silent), then exit\n"
           "  --data-dir DIR          folder of the saved state and the notifications\n"
           "  --seed S                repeatable random numbers\n"
           "  --input FILE            timed input, one JSON object per line (headless), e.g.\n"
           "                          {\"frame\":30,\"touch\":\"began\",\"id\":0,\"x\":568,\"y\":426}\n"
           "                          {\"frame\":90,\"key\":\"released\",\"name\":\"Escape\"}\n"
           "                          "
           "{\"frame\":95,\"mouse\":\"pressed\",\"button\":\"right\",\"x\":700,\"y\":500}\n"
           "                          {\"frame\":120,\"app\":\"background\"}\n"
           "  --screenshot FRAME:FILE PNG of the picture after FRAME frames (headless; repeatable)\n"
           "  --dump FILE             at exit, write the scene, battle and saved state as JSON\n"
           "  --save-trace FILE       write the saved state at the start and after every frame\n"
           "                          that changed it, one JSON line each (headless)\n"
           "  --size WxH              pixels of the window or the headless picture (1136x639)\n"
           "  --name NAME             register under NAME instead of asking\n"
           "  --resources DIR         the game's resource folder (or ZERB_RESOURCES); found\n"
           "                          without either when installed or run from a build\n"
           "  --server URL            base address of the ranking server\n"
           "  --software              use the software renderer\n"
           "  --help                  show this text\n";
}
