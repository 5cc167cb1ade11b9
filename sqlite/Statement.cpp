#include "sqlite/Statement.h"

#include "sqlite/Connection.h"

#include <sqlite3.h>

#include <utility>

namespace sqlite {

Statement::Statement(Connection& connection, std::string_view sql) {
    if (connection.getHandle() == nullptr ||
        sqlite3_prepare_v2(connection.getHandle(), sql.data(), static_cast<int>(sql.size()), &m_statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept : m_statement(std::exchange(other.m_statement, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

bool Statement::bindInteger(int index, int64_t value) {
    return sqlite3_bind_int64(m_statement, index, value) == SQLITE_OK;
}

bool Statement::bindReal(int index, double value) {
    return sqlite3_bind_double(m_statement, index, value) == SQLITE_OK;
}

bool Statement::bindText(int index, std::string_view text) {
    return sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
           SQLITE_OK;
}

bool Statement::bindBytes(int index, std::string_view bytes) {
    // An empty view may have a null data pointer, which SQLite would store as NULL.
    const char* data = bytes.empty() ? "" : bytes.data();
    return sqlite3_bind_blob64(m_statement, index, data, bytes.size(), SQLITE_TRANSIENT) == SQLITE_OK;
}

int Statement::step() {
    return sqlite3_step(m_statement);
}

int Statement::columnType(int column) const {
    return sqlite3_column_type(m_statement, column);
}

bool Statement::columnIsNull(int column) const {
    return columnType(column) == SQLITE_NULL;
}

int64_t Statement::columnInteger(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double Statement::columnReal(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::string Statement::columnBytes(int column) const {
    // Numbers are turned into text by sqlite3_column_text; texts and BLOBs come back as stored.
    const void* data = columnType(column) == SQLITE_BLOB ? sqlite3_column_blob(m_statement, column)
                                                         : sqlite3_column_text(m_statement, column);
    int size = sqlite3_column_bytes(m_statement, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

void Statement::reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::string Statement::getErrorMessage() const {
    return m_statement ? sqlite3_errmsg(sqlite3_db_handle(m_statement)) : "the statement was not prepared";
}

} // namespace sqlite
