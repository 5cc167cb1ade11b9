#pragma once

#include "engine/input/InputDevice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The options of the `zerb` executable.
struct CommandLine {
    struct Screenshot {
        uint64_t frame = 0;
        std::string file;

        bool operator==(const Screenshot&) const = default;
    };

    bool help = false;
    bool headless = false;
    /// Frames to run headless.
    int frames = 0;
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string inputFile;
    std::vector<Screenshot> screenshots;
    std::string dumpFile;
    /// Headless: every state the saved state passes through at frame ends (SaveTrace).
    std::string saveTraceFile;
    std::string name;
    std::string resources;
    std::string server;
    bool software = false;
    /// Pixels of the window, or of the picture when headless.
    int width = 1136;
    int height = 639;
    /// The size was given (--size): it wins over the window's saved size.
    bool sizeGiven = false;
    bool fullscreen = false;
    /// The device the player is taken to hold until they use one (--device); when not given, the
    /// platform's guess (the keyboard on the desktop).
    std::optional<engine::InputDevice> device;
    /// "ja" or "en"; "" to follow the system's locale.
    std::string language;

    /// Reads argv (without the program name). On a mistake returns nothing and sets `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
};
