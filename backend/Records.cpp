/*
 * Defines the columns of a record and checks request bodies, props lists and where clauses against
 * them. Names resolve through find() to pointers into one constant table, so columns can be
 * compared by address. Body fields and where literals both pass through checkValue, which stores a
 * string for an id, a double for a percentage and an integer for the other kinds; toJson relies on
 * that pairing. Parsing stops at the first error and may leave earlier entries in the value, so
 * the error has to be looked at first.
 */
#include "backend/Records.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "src/state/tables.h"

namespace backend::records {

namespace {

// Has to match what makeColumns fills in: 5 + 1 + 20 + 16 + 1 + 11 = 54 with the table sizes named
// below. A larger count would leave nameless columns at the end, which find("") would match.
constexpr std::size_t columnCount = 5 + 1 + prop::catTbl.size() + prop::itemTbl.size() + 1 + prop::levelTbl.size();

// The record as the game writes it: the friend code, the twenty cat flags, the sixteen item
// flags, the balance, the eleven best percentages; the server's own columns first.
constexpr std::array<Column, columnCount> makeColumns() {
  std::array<Column, columnCount> out{};
  std::size_t n = 0;
  out[n++] = {"objectId", Kind::id};
  out[n++] = {"ownerId", Kind::id};
  out[n++] = {"created", Kind::time};
  out[n++] = {"updated", Kind::time};
  out[n++] = {"version", Kind::version};
  out[n++] = {"code", Kind::friendCode};
  for (std::string_view cat : prop::catTbl) out[n++] = {cat, Kind::flag};
  for (std::string_view item : prop::itemTbl) out[n++] = {item, Kind::flag};
  out[n++] = {"totalCredit", Kind::credit};
  for (std::string_view level : prop::levelTbl) out[n++] = {level, Kind::percentage};
  return out;
}

// Built at compile time, so writing past columnCount stops the build instead of corrupting memory.
constexpr std::array<Column, columnCount> table = makeColumns();

// Whole numbers a double holds exactly.
constexpr double largestWhole = 9007199254740992.0;  // 2^53

bool isFriendCode(std::int64_t code) {
  // The range gives eight digits and keeps out zero and negatives, which the loop below would let
  // through. 12045678 passes here but fails in the loop once it is cut down to 120.
  if (code < 11111111 || code > 99999999) return false;
  for (; code > 0; code /= 10)
    if (code % 10 == 0) return false;
  return true;
}

// A JSON number that is a whole number (written 325 or 325.0) from -2^53 to 2^53.
bool wholeNumber(const nlohmann::json& value, std::int64_t& out) {
  constexpr std::int64_t largest = std::int64_t(largestWhole);
  if (value.is_number_integer()) {
    // Checked while still unsigned: 18446744073709551615 read as a signed number would become -1
    // and pass the range below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(largest)) return false;
    out = value.get<std::int64_t>();
    return out >= -largest && out <= largest;
  }
  if (!value.is_number_float()) return false;
  const double d = value.get<double>();
  // The size is tested before the cast, which is undefined for a double outside the integer's
  // range. 325.5 fails because trunc gives 325.
  if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > largestWhole) return false;
  out = std::int64_t(d);
  return true;
}

std::string kindText(Kind kind) {
  switch (kind) {
    case Kind::id: return "a text";
    case Kind::time: return "a whole number";
    case Kind::version: return "a whole number";
    case Kind::friendCode: return "a number of eight digits from 1 to 9";
    case Kind::flag: return "true or false";
    // These limits are written out by hand and have to follow prop::creditLimit, which checkValue
    // uses.
    case Kind::credit: return "a whole number from -999999999 to 999999999";
    case Kind::percentage: return "a number from 0 to 100";
  }
  return "";
}

// Checks one JSON value against its column.
bool checkValue(const Column& column, const nlohmann::json& value, Value& out) {
  std::int64_t whole = 0;
  switch (column.kind) {
    case Kind::id:
      if (!value.is_string()) return false;
      out = value.get<std::string>();
      return true;
    case Kind::time:
    case Kind::version:
      if (!wholeNumber(value, whole)) return false;
      out = whole;
      return true;
    case Kind::credit:
      if (!wholeNumber(value, whole) || whole < -prop::creditLimit || whole > prop::creditLimit) return false;
      out = whole;
      return true;
    case Kind::friendCode:
      if (!wholeNumber(value, whole) || !isFriendCode(whole)) return false;
      out = whole;
      return true;
    case Kind::flag:
      if (!value.is_boolean()) return false;
      // Kept as 0 or 1, which toJson turns back into a boolean.
      out = std::int64_t(value.get<bool>());
      return true;
    case Kind::percentage: {
      if (!value.is_number()) return false;
      const double d = value.get<double>();
      // Written as a negated range so that NaN, for which both comparisons are false, is refused
      // as well.
      if (!(d >= 0 && d <= 100)) return false;
      // Stored as a double even when the JSON number was an integer, since toJson reads a double
      // for this kind.
      out = d;
      return true;
    }
  }
  return false;
}

// Strips spaces only; a tab stays part of the name, which then matches no column.
std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A small reader of where clauses, one character at a time.
class WhereReader {
 public:
  // Keeps a view, not a copy, so the text has to outlive the reader.
  explicit WhereReader(std::string_view text) : text_(text) {}

  // Reads one or more "name = literal" conditions joined by AND. "code = 12345678 and version=3"
  // gives two assignments; an empty text is an error, since the first condition is required.
  Parsed<std::vector<Assignment>> read() {
    Parsed<std::vector<Assignment>> out;
    do {
      Assignment condition;
      if (!readCondition(condition, out.error)) return out;
      out.value.push_back(std::move(condition));
    } while (readAnd());
    skipSpaces();
    // A failed readAnd() puts the position back, so leftovers are reported here: "version = 3 OR"
    // stops at position 12, the O.
    if (pos_ != text_.size()) out.error = "The where clause has text it cannot read at position " + std::to_string(pos_) + ".";
    return out;
  }

 private:
  bool readCondition(Assignment& condition, std::string& error) {
    skipSpaces();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    const std::string_view name = text_.substr(start, pos_ - start);
    condition.column = find(name);
    if (!condition.column) {
      error = name.empty() ? "The where clause needs a column name." : "The where clause names no known column.";
      return false;
    }
    skipSpaces();
    if (pos_ >= text_.size() || text_[pos_] != '=') {
      error = "The where clause compares only with \"=\".";
      return false;
    }
    ++pos_;
    skipSpaces();
    nlohmann::json literal;
    // The same check as for a body field, so a quoted text against a number column is refused here
    // and not left to the database.
    if (!readLiteral(literal) || !checkValue(*condition.column, literal, condition.value)) {
      error = "The where clause compares " + std::string(condition.column->name) + " with something that is not " +
              kindText(condition.column->kind) + ".";
      return false;
    }
    return true;
  }

  bool readLiteral(nlohmann::json& literal) {
    if (pos_ >= text_.size()) return false;
    // Inside quotes a doubled quote stands for one, so 'it''s' reads as it's. A text without its
    // closing quote fails.
    if (text_[pos_] == '\'') {
      std::string value;
      for (++pos_; pos_ < text_.size(); ++pos_) {
        if (text_[pos_] != '\'') {
          value += text_[pos_];
        } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
          value += '\'';
          ++pos_;
        } else {
          ++pos_;
          literal = std::move(value);
          return true;
        }
      }
      return false;
    }
    // A bare word runs to the next space, so "3AND" is one word and is refused as a number.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
    const std::string_view word = text_.substr(start, pos_ - start);
    if (word == "true" || word == "false") {
      literal = word == "true";
      return true;
    }
    double number = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
    // from_chars also accepts "inf" and "nan", hence the isfinite test; the end test refuses
    // trailing characters, as in "3x".
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(number)) return false;
    std::int64_t whole = 0;
    const auto [wend, wec] = std::from_chars(word.data(), word.data() + word.size(), whole);
    // "3" becomes an integer and "3.0" stays a double, which wholeNumber also accepts. An integer
    // too large for 64 bits stays a double as well, and the column's check then judges it.
    if (wec == std::errc() && wend == word.data() + word.size())
      literal = whole;
    else
      literal = number;
    return true;
  }

  bool readAnd() {
    const std::size_t before = pos_;
    skipSpaces();
    // Needs a space before the word, so a quoted literal followed directly by AND does not
    // continue the clause.
    if (pos_ == before || pos_ + 3 > text_.size()) return reset(before);
    std::string word(text_.substr(pos_, 3));
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // Needs a space after it too: "ANDcode" is no AND, and a clause that ends in AND is left for
    // read() to report.
    if (word != "AND" || pos_ + 3 >= text_.size() || text_[pos_ + 3] != ' ') return reset(before);
    pos_ += 3;
    return true;
  }

  bool reset(std::size_t pos) {
    pos_ = pos;
    return false;
  }

  void skipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::span<const Column> columns() { return table; }

// Names match exactly, case included. The pointer stays valid for the whole run, as the table is
// never changed.
const Column* find(std::string_view name) {
  const auto it = std::find_if(table.begin(), table.end(), [&](const Column& c) { return c.name == name; });
  return it == table.end() ? nullptr : &*it;
}

// Only parseFields refuses the other kinds; where clauses and props lists may name them.
bool writable(const Column& column) {
  return column.kind != Kind::id && column.kind != Kind::time && column.kind != Kind::version;
}

bool listedForAll(const Column& column) { return column.kind == Kind::friendCode; }

Parsed<std::vector<Assignment>> parseFields(const nlohmann::json& body) {
  Parsed<std::vector<Assignment>> out;
  if (!body.is_object()) {
    out.error = "The record must be a JSON object.";
    return out;
  }
  // A JSON object holds each name once, so no column is assigned twice. An empty object gives no
  // assignments and no error.
  for (const auto& [name, value] : body.items()) {
    const Column* column = find(name);
    if (!column) {
      out.error = "The record has a field it does not know.";
      return out;
    }
    if (!writable(*column)) {
      out.error = "The field \"" + name + "\" is set by the server.";
      return out;
    }
    Assignment assignment{column, {}};
    if (!checkValue(*column, value, assignment.value)) {
      out.error = "The field \"" + name + "\" must be " + kindText(column->kind) + ".";
      return out;
    }
    out.value.push_back(std::move(assignment));
  }
  return out;
}

// Gives at least one entry and keeps empty ones: "a,,b" gives three, the middle one empty, and an
// empty text gives one, which parseProps reports as an empty name.
std::vector<std::string_view> splitList(std::string_view text) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t comma = text.find(',');
    out.push_back(trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) return out;
    text.remove_prefix(comma + 1);
  }
}

Parsed<std::vector<const Column*>> parseProps(std::string_view text) {
  Parsed<std::vector<const Column*>> out;
  for (std::string_view name : splitList(text)) {
    const Column* column = find(name);
    if (!column) {
      out.error = name.empty() ? "The props list has an empty name." : "The props list names no known column.";
      return out;
    }
    // A repeated name is dropped and the first place kept: "code,version,code" gives code,
    // version.
    if (std::find(out.value.begin(), out.value.end(), column) == out.value.end()) out.value.push_back(column);
  }
  return out;
}

Parsed<std::vector<Assignment>> parseWhere(std::string_view text) { return WhereReader(text).read(); }

// The value has to hold the type checkValue stores for this kind; std::get throws on another.
nlohmann::json toJson(const Column& column, const Value& value) {
  switch (column.kind) {
    case Kind::id: return std::get<std::string>(value);
    case Kind::flag: return std::get<std::int64_t>(value) != 0;
    case Kind::percentage: {
      const double d = std::get<double>(value);
      // A whole percentage is written without a fraction: 50.0 goes out as 50, while 62.5 stays
      // 62.5.
      if (std::trunc(d) == d) return std::int64_t(d);
      return d;
    }
    default: return std::get<std::int64_t>(value);
  }
}

}  // namespace backend::records
