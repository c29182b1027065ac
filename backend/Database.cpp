/*
 * Failed SQLite calls become exceptions here, except in destructors, which ignore them. A
 * Statement either owns its compiled form and finalizes it, or borrows one from the Database's
 * map, keyed by SQL text, and hands it back reset. A Database has to outlive its Statements, since
 * its destructor finalizes the kept ones and closes the connection.
 */
#include "backend/Database.h"

#include <sqlite3.h>

namespace backend {

namespace {

[[noreturn]] void fail(sqlite3* db, int rc) {
  const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, masks to
  // 19, SQLITE_CONSTRAINT.
  if ((rc & 0xff) == SQLITE_CONSTRAINT) throw ConstraintError(message);
  throw DatabaseError(message);
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) fail(db, rc);
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  check(db_, sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &stmt_, nullptr));
}

// The flag lives in an entry of kept_; an unordered_map never moves its elements, so the pointer
// holds while other SQL is added.
Statement::Statement(sqlite3* db, sqlite3_stmt* kept, bool& lent) : db_(db), stmt_(kept), lent_(&lent) { lent = true; }

Statement::~Statement() {
  if (!lent_) {
    sqlite3_finalize(stmt_);
    return;
  }
  // Ends a read left before its last row, which would otherwise stay open. The result only repeats
  // an error step() has already thrown.
  sqlite3_reset(stmt_);
  // A reset alone keeps the old values bound for the next borrower.
  sqlite3_clear_bindings(stmt_);
  *lent_ = false;
}

Statement& Statement::bind(int index, std::int64_t value) {
  check(db_, sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(db_, sqlite3_bind_double(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before step().
  check(db_, sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bindNull(int index) {
  check(db_, sqlite3_bind_null(stmt_, index));
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, rc);
}

void Statement::run() {
  while (step()) {
  }
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
  // Fetched before the byte count, as this call may convert the value and change its length. NULL
  // reads as an empty string; isNull() tells them apart.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return data ? std::string(data, std::size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
}

Database::Database(const std::string& path) {
  const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // A failed open can still leave a handle to close, and ~Database does not run when the
    // constructor throws. The message is copied first because the handle owns it.
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() {
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (auto& [sql, kept] : kept_) sqlite3_finalize(kept.statement);
  sqlite3_close(db_);
}

Statement Database::prepare(std::string_view sql) {
  const std::string key(sql);
  auto it = kept_.find(key);
  // Nothing is evicted: once 64 are kept, a new SQL text is compiled at each use.
  if (it == kept_.end() && kept_.size() < maxKeptStatements) {
    sqlite3_stmt* statement = nullptr;
    check(db_, sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    it = kept_.emplace(key, Kept{statement, false}).first;
  }
  // A statement in use (the same SQL asked for again while it runs) or one beyond the
  // kept ones is compiled for this use alone.
  if (it == kept_.end() || it->second.lent) return Statement(db_, sql);
  return Statement(db_, it->second.statement, it->second.lent);
}

void Database::exec(const std::string& sql) { check(db_, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)); }

int Database::changes() const { return sqlite3_changes(db_); }

Database::Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN"); }

Database::Transaction::~Transaction() {
  // Not exec(), which can throw, and a throw from a destructor ends the program. A COMMIT that
  // throws leaves done_ false, so it is rolled back here too.
  if (!done_) sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::commit() {
  db_.exec("COMMIT");
  done_ = true;
}

}  // namespace backend
