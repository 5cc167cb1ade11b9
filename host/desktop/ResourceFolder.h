#pragma once

#include <string>
#include <vector>

/// Finds the folder of the game's pictures, sounds, layouts and tables on the desktop. A folder
/// given with --resources or in the ZERB_RESOURCES environment variable is used as it is told;
/// otherwise the first of the usual places that holds the game's files wins: beside an installed
/// game (`../share/zerb/Resources` from its executable, wherever the installation was moved),
/// the source tree the game was built from, and the folder the build installs to.
class ResourceFolder {
public:
    /// Where to look, in order of precedence.
    struct Search {
        /// --resources; empty when not given.
        std::string commandLine;
        /// ZERB_RESOURCES; empty when not set.
        std::string environment;
        /// The usual places, tried in order.
        std::vector<std::string> usualPlaces;
    };

    /// The folder to load from, or "" with `error` telling what is wrong and how to fix it.
    static std::string find(const Search& search, std::string& error);
    /// The search of this executable: its --resources value, the environment and the usual places.
    static Search forThisGame(const std::string& commandLine);
    /// True when `folder` holds the game's files (its title sheet, which every run loads first).
    static bool holdsTheGame(const std::string& folder);
};
