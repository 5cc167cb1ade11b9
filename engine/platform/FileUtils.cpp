/*
 * Maps resource-relative names to files on disk and picks the copy of a picture that suits the
 * current density and language. Lookups rest on `fullPathForFilename`, which gives an empty string
 * when no regular file is there; the existence test, the reading of whole files and the picture
 * search build on it. Resource root, density, language folder and writable path belong to the one
 * shared instance, so changing one affects later calls everywhere.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Follows Linux's link to the running program. On failure the result is empty, which ends the
// search in `defaultResourceRoot` before it starts.
std::string executableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::string defaultResourceRoot() {
    if (const char* fromEnvironment = std::getenv("ZERB_RESOURCES")) {
        return fromEnvironment;
    }
    // The executable sits in the build folder; the resources sit at the top of the source tree.
    std::filesystem::path folder = executableFolder();
    // Tries the executable's folder and up to three parents: for /a/b/c/d/game these are /a/b/c/d,
    // /a/b/c, /a/b and /a. The count is needed because the parent of "/" is "/" again, never
    // empty.
    for (int up = 0; up < 4 && !folder.empty(); ++up) {
        if (std::filesystem::is_directory(folder / "Resources")) {
            return (folder / "Resources").string();
        }
        folder = folder.parent_path();
    }
    return "Resources";
}

// A variable that is set but empty counts as unset. The last resort is relative to the working
// directory.
std::string defaultWritablePath() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return std::string(dataHome) + "/zerb";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/zerb";
    }
    return ".zerb";
}

/// The folder of the pictures at twice the density, under the resource root.
constexpr std::string_view DENSE_FOLDER = "2x/";

} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

FileUtils::FileUtils() : m_resourceRoot(defaultResourceRoot()) {}

void FileUtils::setResourceRoot(const std::string& folder) {
    m_resourceRoot = folder;
}

void FileUtils::restoreDefaults() {
    m_resourceRoot = defaultResourceRoot();
    // Emptied rather than computed here; `getWritablePath` works out the default at its next call.
    m_writablePath.clear();
    m_pictureDensity = 1;
    m_languageFolder.clear();
}

void FileUtils::setWritablePath(const std::string& folder) {
    m_writablePath = folder;
}

std::string FileUtils::getWritablePath() {
    if (m_writablePath.empty()) {
        m_writablePath = defaultWritablePath();
    }
    // Runs on each call, so a folder deleted meanwhile is made again; an existing one is no error.
    // After a failure the path is still returned, and the caller's own write has to report the
    // problem.
    std::error_code error;
    std::filesystem::create_directories(m_writablePath, error);
    if (error) {
        log::error("files", "cannot create the data folder %s: %s", m_writablePath.c_str(),
                   error.message().c_str());
    }
    return m_writablePath;
}

std::string FileUtils::fullPathForFilename(const std::string& file) const {
    if (file.empty()) {
        return "";
    }
    std::filesystem::path path = file;
    if (path.is_relative()) {
        path = std::filesystem::path(m_resourceRoot) / path;
    }
    std::error_code error;
    // The error-code overload returns false instead of throwing, for example on an unreadable
    // parent folder. A directory does not count as found.
    return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

bool FileUtils::isFileExist(const std::string& file) const {
    return !fullPathForFilename(file).empty();
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& file) const {
    std::string path = fullPathForFilename(file);
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty string, while nullopt means missing or not openable.
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Keeps the final slash so a file name can be appended directly: "a/b.plist" gives "a/", and
// "b.plist" gives "".
std::string FileUtils::directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void FileUtils::setPictureDensity(int density) {
    m_pictureDensity = density == 2 ? 2 : 1;
}

void FileUtils::setLanguageFolder(const std::string& language) {
    m_languageFolder = language.empty() ? std::string() : language + "/";
}

PictureFile FileUtils::findPicture(const std::string& file) const {
    auto startsWith = [&file](std::string_view folder) {
        // The empty test matters: every name starts with "", so without it no picture would be
        // searched for while no language is set.
        return !folder.empty() && file.compare(0, folder.size(), folder) == 0;
    };
    // A name that already points into a copy folder is taken as it is, without checking that it
    // exists.
    if (startsWith(DENSE_FOLDER)) {
        return {file, 2};
    }
    if (startsWith(m_languageFolder) || !std::filesystem::path(file).is_relative()) {
        return {file, 1};
    }
    // Nearest first: the language's words, then the density's sharpness, then the plain file.
    // A resource root that holds only the other density's copies (a page that downloaded only
    // the pictures of its screen's density, whose screen then changed) serves those.
    std::vector<std::string> folders = copyFolders(m_pictureDensity);
    // With language "de" and density 1 the order is "de/", "", "2x/de/", "de/", "2x/", "". A
    // repeated folder does no harm, as it is reached only after it has missed once.
    std::vector<std::string> otherDensity = copyFolders(m_pictureDensity == 2 ? 1 : 2);
    folders.insert(folders.end(), otherDensity.begin(), otherDensity.end());
    for (const std::string& folder : folders) {
        if (std::string copy = folder + file; isFileExist(copy)) {
            return {copy, folder.starts_with(DENSE_FOLDER) ? 2.0f : 1.0f};
        }
    }
    // Nothing was found, so the plain name goes back and opening it will fail under the name the
    // caller used.
    return {file, 1};
}

// Folders to put before a picture's name, best first. Density 2 with "de" gives "2x/de/", "de/",
// "2x/" and "", so a translated picture at plain density beats a sharper untranslated one. The
// closing "" stands for the plain file.
std::vector<std::string> FileUtils::copyFolders(int density) const {
    std::vector<std::string> folders;
    if (!m_languageFolder.empty()) {
        if (density == 2) {
            folders.push_back(std::string(DENSE_FOLDER) + m_languageFolder);
        }
        folders.push_back(m_languageFolder);
    }
    if (density == 2) {
        folders.emplace_back(DENSE_FOLDER);
    }
    folders.emplace_back();
    return folders;
}

} // namespace engine
