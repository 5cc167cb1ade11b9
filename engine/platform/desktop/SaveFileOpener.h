#pragma once

#include "engine/platform/desktop/SqliteDatabase.h"

#include <memory>
#include <string>

namespace engine {

/// Opens the SQLite file of the saved state and deals with whatever it finds there, so that no
/// progress is lost to a damaged file:
/// - a missing file is created;
/// - a damaged file (corrupt, not a save file, or refusing writes although its folder takes new
///   files) is kept beside the store as "<path>.corrupt-<time>", and every value it still yields
///   is copied into a fresh file at `path`;
/// - a file that nothing can be written to (a read-only medium, a full disk, a folder that cannot
///   hold it, another program holding it) lends the values it yields to a store in memory, whose
///   writes are lost at exit.
/// The last two cases are logged with one line each. Healthy stores run in WAL mode with
/// full syncing, so a committed write survives a power cut.
class SaveFileOpener {
public:
    struct Store {
        std::unique_ptr<SqliteDatabase> database;
        /// False for a store in memory: nothing written will be there at the next start.
        bool persistent = true;
    };

    static Store open(const std::string& path);
};

} // namespace engine
