#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Downloads packs of resource files (`ResourcePack`) into the page's in-memory file system while
/// the game runs, so that the page fetches first only the files its player needs and the rest
/// when they are needed. The page's `Module.zerbProgress(bytesDone, bytesTotal)`, when it has one,
/// hears how the downloads go.
class ResourcePacks {
public:
    /// `loaded` false: a pack could not be downloaded or was damaged; `problem` says which and why.
    using Done = std::function<void(bool loaded, const std::string& problem)>;

    /// Downloads the packs at `urls` (relative to the page) at once and writes their files under
    /// `folder`; `done` is called once, on the main thread, when all are in or one has failed.
    static void load(const std::vector<std::string>& urls, const std::string& folder, Done done);
};

} // namespace engine
