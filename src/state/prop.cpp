#include "state/prop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/storage/TableStore.h"

namespace prop {

using nlohmann::json;

namespace {

// --- defaults: each builds the whole table of a first start

json flagsFor(const auto& ids, auto valueOf) {
  // Starts as an object, so that an empty id list gives {} and not null.
  json flags = json::object();
  for (std::string_view id : ids) flags[std::string(id)] = valueOf(id);
  return flags;
}

json defaultSaveTempTbl() { return {{"diffCredit", 0}}; }

json emptyTable() { return json::object(); }

json defaultPurchase() {
  json t = flagsFor(catTbl, [](std::string_view) { return true; });
  t.update(flagsFor(itemTbl, [](std::string_view) { return true; }));
  t["totalCredit"] = 0;
  return t;
}

// The comparison is true for the first level alone, so a new player starts with one level open.
json defaultLevelData() {
  return {{"unlock", flagsFor(levelTbl, [](std::string_view id) { return id == levelId(1); })}};
}

json defaultSaveCompleteLevel() {
  return flagsFor(levelTbl, [](std::string_view) { return false; });
}

json defaultIsPlayingFirstTime() {
  return {{"level01", true}, {"level03", true}, {"level04", true}, {"level05", true}};
}

json defaultSaveData() {
  return {{"like_fb_page", false}, {"rate_to_app", false}, {"bathroomHelpFirst", false}};
}

json defaultGameData() {
  // The parentheses matter: they build an array of levelCount zeros, while braces would make a
  // list of the two values. elevenNumbers would refuse such a list.
  json perLevel(levelCount, 0);
  return {{"distances", perLevel}, {"distances_perc", perLevel}, {"soundOn", true}};
}

json defaultSaveTblIdDetails() {
  return {{"unlock_data_tbl", json::object()}, {"levels_percentage_tbl", json::object()}};
}

// --- shapes: what the readers index without checking

bool has(const json& t, std::string_view key, bool (json::*is)() const noexcept) {
  // find gives end() on anything but an object, so a table of the wrong kind yields false here and
  // does not throw. The type test is passed in as a member function, such as is_boolean.
  auto it = t.find(key);
  return it != t.end() && ((*it).*is)();
}

// Absent, or present with the given type.
bool absentOr(const json& t, std::string_view key, bool (json::*is)() const noexcept) {
  auto it = t.find(key);
  return it == t.end() || ((*it).*is)();
}

// Each id must be present with a boolean; keys beyond the ids are ignored. An id added to the list
// therefore makes older files without it fail the check.
bool allBooleans(const json& t, const auto& ids) {
  for (std::string_view id : ids)
    if (!has(t, id, &json::is_boolean)) return false;
  return true;
}

bool booleansWherePresent(const json& t, const auto& ids) {
  for (std::string_view id : ids)
    if (!absentOr(t, id, &json::is_boolean)) return false;
  return true;
}

bool elevenNumbers(const json& t, std::string_view key) {
  auto it = t.find(key);
  // The length must match exactly, so an array of ten or twelve numbers is refused as well.
  if (it == t.end() || !it->is_array() || it->size() != levelCount) return false;
  for (const json& n : *it)
    if (!n.is_number()) return false;
  return true;
}

bool hasCredit(const json& t, std::string_view key) {
  auto it = t.find(key);
  // Stricter than a number test: 5 passes, while 5.5 or a value beyond the limit makes the whole
  // table invalid.
  return it != t.end() && isCredit(*it);
}

bool validSaveTempTbl(const json& t) { return t.is_object() && hasCredit(t, "diffCredit"); }

bool validPersonalDetail(const json& t) { return t.is_object() && absentOr(t, "code", &json::is_number); }

bool validLoginDetails(const json& t) {
  return t.is_object() && absentOr(t, "user-token", &json::is_string) &&
         absentOr(t, "ownerId", &json::is_string);
}

bool validPurchase(const json& t) {
  return t.is_object() && allBooleans(t, catTbl) && allBooleans(t, itemTbl) &&
         hasCredit(t, "totalCredit");
}

// A level without an unlock flag shows an open card.
bool validLevelData(const json& t) {
  return t.is_object() && has(t, "unlock", &json::is_object) && booleansWherePresent(t["unlock"], levelTbl);
}

bool validSaveCompleteLevel(const json& t) { return t.is_object() && allBooleans(t, levelTbl); }

// Levels without a tutorial are simply absent.
bool validIsPlayingFirstTime(const json& t) { return t.is_object() && booleansWherePresent(t, levelTbl); }

bool validSaveData(const json& t) {
  return t.is_object() && has(t, "like_fb_page", &json::is_boolean) &&
         has(t, "rate_to_app", &json::is_boolean) && has(t, "bathroomHelpFirst", &json::is_boolean);
}

bool validGameData(const json& t) {
  return t.is_object() && elevenNumbers(t, "distances") && elevenNumbers(t, "distances_perc") &&
         has(t, "soundOn", &json::is_boolean);
}

// levels_percentage_tbl is read by nothing, so its absence harms nothing.
bool validSaveTblIdDetails(const json& t) {
  return t.is_object() && has(t, "unlock_data_tbl", &json::is_object) &&
         absentOr(t, "levels_percentage_tbl", &json::is_object);
}

// Keeps a bad file for a person to look at. False when it could not be moved: the store
// then refuses every save of it in this run, so the caller must not try.
bool setAside(const SavedFile& r, std::string_view why) {
  const std::string aside = engine::app().store().keepAside(std::string(r.file), r.privateFile);
  if (aside.empty()) {
    engine::log::warn("prop", std::string(r.file) + " " + std::string(why) +
                                  " and could not be kept aside; using defaults, and the file is left as it is"
                                  " and not saved over in this run");
    return false;
  }
  engine::log::warn(
      "prop", std::string(r.file) + " " + std::string(why) + "; kept aside as " + aside + ", using defaults");
  return true;
}

// Adds to `t` every field of `defaults` it lacks, in nested objects too; gives whether
// it added any. Fields it has are left as they are, of whatever type.
bool fillMissing(json& t, const json& defaults) {
  if (!t.is_object() || !defaults.is_object()) return false;
  bool added = false;
  for (const auto& [key, value] : defaults.items()) {
    auto it = t.find(key);
    if (it == t.end()) {
      t[key] = value;
      added = true;
    } else {
      added = fillMissing(*it, value) || added;
    }
  }
  return added;
}

// Load-or-create of one saved table.
void loadOrCreate(const SavedFile& r) {
  engine::LoadResult loaded = engine::app().store().loadDetailed(std::string(r.file));
  json& t = table(r.table);
  bool writeDefaults = true;
  switch (loaded.status) {
    case engine::LoadStatus::Table: {
      // A field that is missing is taken from the defaults; only a table that still lacks
      // its shape then (a field of the wrong type or length) is thrown away.
      const bool filled = !r.valid(loaded.table) && fillMissing(loaded.table, r.defaults());
      if (r.valid(loaded.table)) {
        t = std::move(loaded.table);
        if (filled) engine::log::info("prop", std::string(r.file) + " lacked fields; they were filled from the defaults");
        // Written again private: an older build left the login readable by others.
        if (filled || r.privateFile) save(r.table);
        return;
      }
      writeDefaults = setAside(r, "has fields of the wrong type or length");
      break;
    }
    case engine::LoadStatus::Corrupt:
      // The store's message says why without quoting the file (the login file holds a token).
      writeDefaults = setAside(r, "cannot be used (" + loaded.error + ")");
      break;
    case engine::LoadStatus::Nothing:
      // Only the files that are cleared are ever saved with nothing.
      if (!r.clearable) writeDefaults = setAside(r, "holds null where a table belongs");
      break;
    case engine::LoadStatus::Absent: break;
  }
  t = r.defaults();
  if (writeDefaults) save(r.table);
}

}  // namespace

// Mirrors the table of saved files row for row; the order is the load order.
//   table                       file                        loader   private  clearable
//     defaults                  shape
// clang-format off
const std::array<SavedFile, 10> savedFiles = {{
    {Table::saveTempTbl,         "SaveTempTbl.json",         nullptr, false,   false,
       defaultSaveTempTbl,       validSaveTempTbl},
    {Table::personalDetailTbl,   "personaldetail.json",      func5,   false,   false,
       emptyTable,               validPersonalDetail},
    {Table::loginDetails,        "login_details.json",       nullptr, true,    true,
       emptyTable,               validLoginDetails},
    {Table::purchase,            "User_Properties.json",     func1,   false,   false,
       defaultPurchase,          validPurchase},
    {Table::level_data,          "level_data.json",          func2,   false,   false,
       defaultLevelData,         validLevelData},
    {Table::save_complete_level, "save_complete_level.json", func3,   false,   false,
       defaultSaveCompleteLevel, validSaveCompleteLevel},
    {Table::isPlayingFirstTime,  "FirstTimePlay.json",       nullptr, false,   false,
       defaultIsPlayingFirstTime, validIsPlayingFirstTime},
    {Table::save_data,           "save_data.json",           nullptr, false,   false,
       defaultSaveData,          validSaveData},
    {Table::game_data,           "game_data.json",           func4,   false,   false,
       defaultGameData,          validGameData},
    {Table::saveTblIdDetails,    "saveTblIdDetails.json",    func6,   false,   false,
       defaultSaveTblIdDetails,  validSaveTblIdDetails},
}};
// clang-format on

const SavedFile& row(Table t) {
  for (const SavedFile& r : savedFiles)
    if (r.table == t) return r;
  return savedFiles.front();  // unreachable: every table has its row
}

// Returns the live table, not a copy, so an assignment through the result changes what every
// reader of that table sees.
json& table(Table t) {
  switch (t) {
    case Table::saveTempTbl: return saveTempTbl;
    case Table::personalDetailTbl: return personalDetailTbl;
    case Table::loginDetails: return loginDetails;
    case Table::purchase: return purchase;
    case Table::level_data: return level_data;
    case Table::save_complete_level: return save_complete_level;
    case Table::isPlayingFirstTime: return isPlayingFirstTime;
    case Table::save_data: return save_data;
    case Table::game_data: return game_data;
    case Table::saveTblIdDetails: return saveTblIdDetails;
  }
  return saveTempTbl;  // unreachable: every enumerator is listed
}

void load() {
  for (const SavedFile& r : savedFiles) loadOrCreate(r);
}

// These six are the loaders named in savedFiles; reset calls them through the row to read one
// table again without touching the others.
void func1() { loadOrCreate(row(Table::purchase)); }
void func2() { loadOrCreate(row(Table::level_data)); }
void func3() { loadOrCreate(row(Table::save_complete_level)); }
void func4() { loadOrCreate(row(Table::game_data)); }
void func5() { loadOrCreate(row(Table::personalDetailTbl)); }
void func6() { loadOrCreate(row(Table::saveTblIdDetails)); }

bool save(Table t) { return save({t}); }

bool save(std::initializer_list<Table> tables) {
  Change change;
  for (Table t : tables) change.edit(t);
  return change.save();
}

json& Change::edit(Table t) {
  if (std::find(tables_.begin(), tables_.end(), t) == tables_.end()) tables_.push_back(t);
  return table(t);
}

void Change::setDefaults(Table t) { edit(t) = row(t).defaults(); }

void Change::clear(Table t) { edit(t) = nullptr; }

bool Change::save() {
  std::vector<engine::TableWrite> writes;
  std::string names;
  for (Table t : tables_) {
    const SavedFile& r = row(t);
    writes.push_back({std::string(r.file), table(t), r.privateFile});
    names += (names.empty() ? "" : " and ") + std::string(r.file);
  }
  std::string error;
  if (engine::app().store().saveTogether(writes, &error)) return true;
  engine::log::warn("prop", "could not save " + names + ": " + error);
  return false;
}

bool isCredit(const json& value) {
  // Unsigned values go first because is_number_integer accepts them too: the largest 64-bit
  // unsigned number, read as signed, would become -1 and pass the range test.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(creditLimit);
  if (!value.is_number_integer()) return false;
  const std::int64_t n = value.get<std::int64_t>();
  return n >= -creditLimit && n <= creditLimit;
}

namespace {

// The credits at `key`, brought within the range; 0 when it holds no whole number.
std::int64_t creditsAt(const json& t, std::string_view key) {
  auto it = t.find(key);
  if (it == t.end()) return 0;
  // The minimum is taken while still unsigned, so the conversion to signed cannot turn a huge
  // number negative.
  if (it->is_number_unsigned()) return std::int64_t(std::min(it->get<std::uint64_t>(), std::uint64_t(creditLimit)));
  if (it->is_number_integer()) return std::clamp(it->get<std::int64_t>(), -creditLimit, creditLimit);
  return 0;
}

// How much of `amount` the credits at `key` can take before they pass the end of the range.
std::int64_t room(const json& t, std::string_view key, std::int64_t amount) {
  const std::int64_t now = creditsAt(t, key);
  return std::clamp(now + std::clamp(amount, -2 * creditLimit, 2 * creditLimit), -creditLimit, creditLimit) - now;
}

}  // namespace

void Change::addCredits(std::int64_t amount) {
  json& total = edit(Table::purchase);
  json& diff = edit(Table::saveTempTbl);
  const std::int64_t paid = room(diff, "diffCredit", room(total, "totalCredit", amount));
  total["totalCredit"] = creditsAt(total, "totalCredit") + paid;
  diff["diffCredit"] = creditsAt(diff, "diffCredit") + paid;
}

bool addCredits(std::int64_t amount) {
  Change change;
  change.addCredits(amount);
  return change.save();
}

std::string userToken() {
  // The login table is null after clear, and a new one has no token; both read as an empty string.
  if (!loginDetails.is_object()) return "";
  auto it = loginDetails.find("user-token");
  return it != loginDetails.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace prop
