/*
 * Settles which folder the game's resources are loaded from by testing candidates for one marker
 * file. forThisGame gathers the candidates from the command line, the environment and the build's
 * settings without testing them. find then tests them in order and returns the first that passes,
 * or an empty string with an error text for the user. The two share nothing but the Search value,
 * so find works the same on a Search put together by hand.
 */
#include "host/desktop/ResourceFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifndef ZERB_INSTALLED_RESOURCES
#error "ZERB_INSTALLED_RESOURCES (the folder the game's resources are installed to) must be set by the build"
#endif
#ifndef ZERB_INSTALLED_RESOURCES_FROM_BINARY
#error                                                                                                       \
    "ZERB_INSTALLED_RESOURCES_FROM_BINARY (that folder relative to the installed executable) must be set by the build"
#endif
#ifndef ZERB_SOURCE_RESOURCES
#error "ZERB_SOURCE_RESOURCES (the source tree's resource folder) must be set by the build"
#endif

namespace {

/// The file every run loads first; a folder without it is not the game's.
constexpr const char* MARKER = "image/common-hd.plist";

// Reads the link Linux keeps to the running executable. Where it cannot be read the result is
// empty, and forThisGame then leaves out the place beside the executable.
std::string executableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::string toldFolderError(const std::string& folder, const char* where) {
    return "the folder " + folder + " (" + where + ") does not hold the game's resources (" + MARKER +
           " is missing)";
}

} // namespace

std::string ResourceFolder::find(const Search& search, std::string& error) {
    // A folder the user named is final: without the marker the search fails here instead of going
    // on, so a mistyped path is reported and not hidden by another installation.
    if (!search.commandLine.empty()) {
        if (holdsTheGame(search.commandLine)) {
            return search.commandLine;
        }
        error = toldFolderError(search.commandLine, "--resources");
        return "";
    }
    if (!search.environment.empty()) {
        if (holdsTheGame(search.environment)) {
            return search.environment;
        }
        error = toldFolderError(search.environment, "ZERB_RESOURCES");
        return "";
    }
    for (const std::string& place : search.usualPlaces) {
        if (holdsTheGame(place)) {
            return place;
        }
    }
    error = "cannot find the game's resources (looked in";
    for (const std::string& place : search.usualPlaces) {
        error += " " + place;
    }
    error += "); give their folder with --resources DIR or in the ZERB_RESOURCES environment variable";
    return "";
}

ResourceFolder::Search ResourceFolder::forThisGame(const std::string& commandLine) {
    Search search;
    search.commandLine = commandLine;
    // getenv gives null for an unset variable, which must not be assigned to a std::string. A
    // variable set to nothing leaves the field empty as well, and find takes both as not given.
    if (const char* environment = std::getenv("ZERB_RESOURCES")) {
        search.environment = environment;
    }
    // An installed game first, then a game run from a build folder, which loads the source
    // tree's files rather than those of an older installation.
    if (std::string exe = executableFolder(); !exe.empty()) {
        // Normalising works on the text alone: /opt/zerb/bin joined with ../share/zerb/Resources
        // becomes /opt/zerb/share/zerb/Resources. Without it the comparison below would miss that
        // two spellings name one folder.
        search.usualPlaces.push_back(
            (std::filesystem::path(exe) / ZERB_INSTALLED_RESOURCES_FROM_BINARY).lexically_normal().string());
    }
    search.usualPlaces.push_back(ZERB_SOURCE_RESOURCES);
    if (std::find(search.usualPlaces.begin(), search.usualPlaces.end(), ZERB_INSTALLED_RESOURCES) ==
        search.usualPlaces.end()) {
        search.usualPlaces.push_back(ZERB_INSTALLED_RESOURCES);
    }
    return search;
}

bool ResourceFolder::holdsTheGame(const std::string& folder) {
    std::error_code error;
    // The overload with an error code returns false for a folder that is missing or cannot be
    // read, where the other one could throw.
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / MARKER, error);
}
