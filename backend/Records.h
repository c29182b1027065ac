#pragma once
// The columns of the table data_tbl, one player's progress record each, and the strict
// readers of what a client sends about them: the fields of a body, the `props` list and the
// `where` clause of a lookup. Nothing a client sends becomes SQL text: a column is looked up
// in this table and its own name is used, a value is checked against the column's kind and
// bound as a parameter.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace backend::records {

enum class Kind {
  id,          // objectId, ownerId: text set by the server
  time,        // created, updated: milliseconds since 1970, set by the server
  version,     // version: how many updates changed the record, set by the server
  friendCode,  // code: eight decimal digits, each 1 to 9
  flag,        // an ownership flag: true or false
  credit,      // totalCredit: a whole number within the game's credit range (prop::creditLimit)
  percentage,  // a level's best percentage: a number from 0 to 100
};

struct Column {
  std::string_view name;
  Kind kind;
};

// Every column, the server's own first (objectId, ownerId, created, updated, version).
std::span<const Column> columns();
// The column of that name, or nothing.
const Column* find(std::string_view name);
// Columns a client may write: all but the server's own.
bool writable(const Column& column);
// Columns every signed-in player may list for every record: only the friend code, which
// a new player's code is drawn against.
bool listedForAll(const Column& column);

// A checked value, ready to bind: flags as 0 or 1.
using Value = std::variant<std::int64_t, double, std::string>;
struct Assignment {
  const Column* column;
  Value value;
};

// What a reader gives: the result, or the reason it was refused.
template <class T>
struct Parsed {
  T value{};
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

// The members of a record body: an object whose every member is a writable column with a
// value of its kind.
Parsed<std::vector<Assignment>> parseFields(const nlohmann::json& body);
// "a,b , c": names of columns, spaces around names allowed, none empty.
Parsed<std::vector<const Column*>> parseProps(std::string_view text);
// "name = value [AND name = value ...]": a value is a quoted text ('it''s'), a number, true
// or false, and must fit its column.
Parsed<std::vector<Assignment>> parseWhere(std::string_view text);

// The names of a comma-separated list ("a,b , c"), spaces around each name dropped.
std::vector<std::string_view> splitList(std::string_view text);

// The JSON form of a stored value of that column.
nlohmann::json toJson(const Column& column, const Value& value);

}  // namespace backend::records
