#pragma once
// A thin wrapper of SQLite's C interface: one connection, prepared statements with bound
// parameters, and transactions that roll back unless committed. Statements are compiled once
// and kept for the next use of the same SQL (up to maxKeptStatements of them).
// Not for use from two threads at once: the caller serialises. Every failure throws
// DatabaseError; a constraint that a row breaks (a taken e-mail, a second record of one
// owner) throws ConstraintError, so callers can answer it as a conflict.
//
// The SQL written against it stays portable: plain types (TEXT, INTEGER, REAL), no
// SQLite-only syntax, every value a bound parameter.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct ConstraintError : DatabaseError {
  using DatabaseError::DatabaseError;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  // A kept statement, lent while `lent` is true; reset and handed back at the end.
  Statement(sqlite3* db, sqlite3_stmt* kept, bool& lent);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, in the order of the "?" in the SQL.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bindNull(int index);

  // Steps once: true while a row is there to read.
  bool step();
  // Runs a statement that gives no rows.
  void run();

  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool* lent_ = nullptr;  // set for a kept statement
};

class Database {
 public:
  // Opens (or creates) the file; ":memory:" gives a private database.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Statement prepare(std::string_view sql);
  static constexpr std::size_t maxKeptStatements = 64;
  // Runs statements without parameters (the schema).
  void exec(const std::string& sql);
  // Rows changed by the last statement.
  int changes() const;

  // Everything run between begin and commit is one change; leaving the scope without
  // commit rolls it back.
  class Transaction {
   public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    Database& db_;
    bool done_ = false;
  };

 private:
  struct Kept {
    sqlite3_stmt* statement;
    bool lent;
  };
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace backend
