#pragma once

#include "sqlite/Connection.h"
#include "sqlite/Statement.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ranking {

// The ranking store's calls into SQLite, on the shared SQLite classes: each one that fails throws
// StoreError with SQLite's message, so that a store operation either completes or reports one
// error. Statements are used inside a sqlite::Statement::Use, which resets them afterwards.

/// The database at `path`, created when missing, waiting up to `busyTimeoutMs` for other
/// processes' locks (an operator command writing while the server runs).
sqlite::Connection openDatabase(const std::string& path, int busyTimeoutMs);
/// Runs statements whose rows are not needed (pragmas, schema, BEGIN and COMMIT).
void execute(sqlite::Connection& connection, std::string_view sql);
sqlite::Statement prepare(sqlite::Connection& connection, std::string_view sql);
void bindText(sqlite::Statement& statement, int index, std::string_view text);
void bindInteger(sqlite::Statement& statement, int index, int64_t value);
/// Moves to the next row: true when one is ready, false when the statement has finished. When
/// it fails, SQLite has rolled the statement's changes back.
bool nextRow(sqlite::Statement& statement);

} // namespace ranking
