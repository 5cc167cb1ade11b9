#include "sqlite/Connection.h"

#include <sqlite3.h>

#include <utility>

namespace sqlite {

Connection::Connection(const std::string& path, Access access) {
    int flags =
        access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* connection = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &connection, flags, nullptr);
    if (result != SQLITE_OK) {
        // SQLite hands out a connection object even when opening fails; it must be closed.
        m_openError = result;
        m_openMessage = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
        sqlite3_close_v2(connection);
        return;
    }
    sqlite3_extended_result_codes(connection, 1);
    m_connection = connection;
}

Connection::~Connection() {
    sqlite3_close_v2(m_connection);
}

Connection::Connection(Connection&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)), m_openError(other.m_openError),
      m_openMessage(std::move(other.m_openMessage)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(m_connection);
        m_connection = std::exchange(other.m_connection, nullptr);
        m_openError = other.m_openError;
        m_openMessage = std::move(other.m_openMessage);
    }
    return *this;
}

bool Connection::execute(std::string_view sql) {
    return m_connection != nullptr &&
           sqlite3_exec(m_connection, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void Connection::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(m_connection, milliseconds);
}

int64_t Connection::changes() const {
    return sqlite3_changes64(m_connection);
}

int Connection::getErrorCode() const {
    return m_connection ? sqlite3_extended_errcode(m_connection) : m_openError;
}

std::string Connection::getErrorMessage() const {
    return m_connection ? sqlite3_errmsg(m_connection) : m_openMessage;
}

} // namespace sqlite
