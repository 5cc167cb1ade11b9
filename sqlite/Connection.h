#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace sqlite {

/// One open SQLite connection, closed when destroyed. Failures are reported, never thrown, so
/// that each user decides what they mean: the game's saved state logs them and carries on, the
/// ranking server turns them into errors of its store. Not safe to share between threads without
/// a lock of the owner's.
class Connection {
public:
    enum class Access {
        /// Reading and writing; the file is created when missing.
        ReadWrite,
        /// Reading only: nothing is ever written to the file.
        ReadOnly,
    };

    /// Opens the file at `path`; ":memory:" gives a private database in memory. Check isOpen():
    /// when opening failed, getErrorCode() and getErrorMessage() say why.
    explicit Connection(const std::string& path, Access access = Access::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    /// The moved-from connection is closed.
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;

    bool isOpen() const { return m_connection != nullptr; }
    /// Runs statements that give no rows (pragmas, schema, BEGIN and COMMIT); false on failure.
    bool execute(std::string_view sql);
    /// How long a statement waits for another connection's lock before it fails as busy.
    void setBusyTimeout(int milliseconds);
    /// Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t changes() const;

    /// The extended result code of the last call that failed (SQLITE_BUSY, SQLITE_READONLY …),
    /// so that a full disk, a read-only file and a damaged one can be told apart.
    int getErrorCode() const;
    std::string getErrorMessage() const;
    sqlite3* getHandle() const { return m_connection; }

private:
    sqlite3* m_connection = nullptr;
    /// Why opening failed, once the connection object is gone.
    int m_openError = 0;
    std::string m_openMessage;
};

} // namespace sqlite
