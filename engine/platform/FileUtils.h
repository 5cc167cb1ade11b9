#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds the game's files. Every file the game names is relative to one resource root: the
/// "Resources" folder next to the executable, the folder in the ZERB_RESOURCES environment
/// variable, or the one set with `setResourceRoot`. The writable folder holds saved state.
class FileUtils {
public:
    static FileUtils& instance();

    void setResourceRoot(const std::string& folder);
    /// Back to the default resource root (read again from the environment) and writable folder.
    void restoreDefaults();
    const std::string& getResourceRoot() const { return m_resourceRoot; }
    /// The folder for saved state; created on first use. Default: $XDG_DATA_HOME/zerb or
    /// ~/.local/share/zerb.
    void setWritablePath(const std::string& folder);
    std::string getWritablePath();

    /// The full path of a resource, or "" when it does not exist. Absolute paths are kept.
    std::string fullPathForFilename(const std::string& file) const;
    bool isFileExist(const std::string& file) const;
    /// The whole file (resource-relative or absolute), or nothing when it cannot be read.
    std::optional<std::string> getStringFromFile(const std::string& file) const;
    /// The folder part of a path, with a trailing '/', or "" when there is none.
    static std::string directoryOf(const std::string& path);

private:
    FileUtils();
    std::string m_resourceRoot;
    std::string m_writablePath;
};

} // namespace engine
