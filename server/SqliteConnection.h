#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace ranking {

/// One open SQLite database file, closed when destroyed. Not safe to share between threads
/// without a lock of the owner's.
class SqliteConnection {
public:
    /// Opens the file, creating it when missing, and waits up to `busyTimeoutMs` for other
    /// processes' locks (an operator command writing while the server runs). Throws StoreError.
    SqliteConnection(const std::string& path, int busyTimeoutMs);

    /// Runs one statement that takes no parameters and whose rows are not needed (pragmas,
    /// schema). Throws StoreError.
    void execute(std::string_view sql);

    /// Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t changes() const;
    std::string errorMessage() const;
    sqlite3* handle() const { return m_database.get(); }

private:
    struct Closer {
        void operator()(sqlite3* database) const;
    };
    std::unique_ptr<sqlite3, Closer> m_database;
};

} // namespace ranking
