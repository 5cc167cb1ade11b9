#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A picture or bitmap-font file chosen for the picture density.
struct PictureFile {
    /// Resource-relative (or absolute) name of the copy to read.
    std::string name;
    /// Pixels per design point of that copy.
    float density = 1;
};

/// Finds the game's files. Every file the game names is relative to one resource root: the
/// "Resources" folder next to the executable, the folder in the ZERB_RESOURCES environment
/// variable, or the one set with `setResourceRoot`. The writable folder holds saved state.
class FileUtils {
public:
    static FileUtils& instance();

    void setResourceRoot(const std::string& folder);
    /// Back to the default resource root (read again from the environment), writable folder and
    /// picture density.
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

    /// Pictures and bitmap fonts may come again at twice the density (two pixels per design
    /// point) under the root's folder "2x/", with the same names. At density 2 `findPicture`
    /// takes those copies where they exist; at 1 (the default) the plain files. The director sets
    /// it from the screen's scale; pictures loaded before a change keep their density.
    void setPictureDensity(int density);
    int getPictureDensity() const { return m_pictureDensity; }
    /// Pictures with words may come again in another language under the root's folder named
    /// after it ("en/", and "2x/en/" at twice the density), with the same names. "" (the default)
    /// reads only the plain files.
    void setLanguageFolder(const std::string& language);
    /// The copy of `file` to read, nearest first: "2x/en/<file>" (at density 2), "en/<file>",
    /// "2x/<file>" (at density 2), `file` (words matter more than sharpness). A name inside a
    /// density or language folder ("2x/…", "en/…") is already chosen and keeps that folder's
    /// density; absolute paths have density 1. When none of these copies is there, the other
    /// density's copies are tried in the same order; when none at all is, `file` at density 1.
    PictureFile findPicture(const std::string& file) const;

private:
    FileUtils();
    /// The folders `findPicture` looks in at `density`, nearest first ("" for the plain file).
    std::vector<std::string> copyFolders(int density) const;

    std::string m_resourceRoot;
    std::string m_writablePath;
    int m_pictureDensity = 1;
    /// "en/", or "" for none.
    std::string m_languageFolder;
};

} // namespace engine
