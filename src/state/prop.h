#pragma once
// prop: the game's lasting state. Every saved table lives here in memory for the whole run
// of the app, one JSON object per file in the save folder. Whoever changes a table changes
// it in place and saves the whole table at once:
//
//   prop::game_data["soundOn"] = false;
//   prop::save(prop::Table::game_data);
//
// A change that spans tables is saved as one (save with a list of tables); credits change
// only through addCredits, which keeps totalCredit and diffCredit together.
//
// A file is read at launch (load) and again only by its loader (func1 .. func6) after a
// reset or a log-out. A file that is absent, or was last saved with nothing, is created with
// its defaults. A file that cannot be read or decoded (see engine::LoadStatus::Corrupt), or
// whose fields have the wrong type or length, is kept aside in the save folder (renamed; the
// store keeps the newest few copies) and replaced by its defaults, so every table in memory
// has the shape its readers rely on.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "state/perLaunch.h"
#include "state/tables.h"

namespace prop {

// --- the saved tables (null only for loginDetails after a log-out or a full reset), null
// too from a new launch until load()
struct Tables {
  nlohmann::json saveTempTbl;          // SaveTempTbl.json: diffCredit
  nlohmann::json personalDetailTbl;    // personaldetail.json: code (absent by default)
  nlohmann::json loginDetails;         // login_details.json: the backend's user object
  nlohmann::json purchase;             // User_Properties.json: ownership flags, totalCredit
  nlohmann::json level_data;           // level_data.json: unlock
  nlohmann::json save_complete_level;  // save_complete_level.json
  nlohmann::json isPlayingFirstTime;   // FirstTimePlay.json
  nlohmann::json save_data;            // save_data.json: one-time flags
  nlohmann::json game_data;            // game_data.json: distances, distances_perc, soundOn
  nlohmann::json saveTblIdDetails;     // saveTblIdDetails.json: unlock_data_tbl
};
inline PerLaunch<Tables> tables;
inline nlohmann::json& saveTempTbl = tables.saveTempTbl;
inline nlohmann::json& personalDetailTbl = tables.personalDetailTbl;
inline nlohmann::json& loginDetails = tables.loginDetails;
inline nlohmann::json& purchase = tables.purchase;
inline nlohmann::json& level_data = tables.level_data;
inline nlohmann::json& save_complete_level = tables.save_complete_level;
inline nlohmann::json& isPlayingFirstTime = tables.isPlayingFirstTime;
inline nlohmann::json& save_data = tables.save_data;
inline nlohmann::json& game_data = tables.game_data;
inline nlohmann::json& saveTblIdDetails = tables.saveTblIdDetails;

// One enumerator per saved table, in the load order.
enum class Table {
  saveTempTbl,
  personalDetailTbl,
  loginDetails,
  purchase,
  level_data,
  save_complete_level,
  isPlayingFirstTime,
  save_data,
  game_data,
  saveTblIdDetails,
};

// One row per saved file.
struct SavedFile {
  Table table;
  std::string_view file;                 // the file in the save folder
  void (*loader)();                      // func1 .. func6, or nullptr: made at load only
  bool privateFile;                      // readable by the user alone (it holds a login)
  nlohmann::json (*defaults)();          // the whole table of a first start
  bool (*valid)(const nlohmann::json&);  // the shape its readers rely on
};

// The rows, in the load order.
extern const std::array<SavedFile, 10> savedFiles;

const SavedFile& row(Table table);
nlohmann::json& table(Table table);

// Loads or creates every saved table, in the load order. Start-up runs it once, after the
// table store is up.
void load();

// The loaders: each replaces its table by the one its file holds or, when the file gives
// nothing (or is kept aside), by new defaults saved at once.
void func1();  // purchase
void func2();  // level_data
void func3();  // save_complete_level
void func4();  // game_data
void func5();  // personalDetailTbl
void func6();  // saveTblIdDetails

// Writes the whole table to its file, atomically. False (and a warning in the log) when the
// store cannot write it; the table in memory stays as it is and the old file stays whole.
bool save(Table table);

// Sets the table to nothing and saves nothing under its file, so that its loader builds
// the defaults again. The resets of the account module rely on it.
// False (and a warning in the log) when the file could not be cleared.
bool clear(Table table);

// Clears the table and runs its loader, so the table holds its first-start defaults. When
// the file cannot be cleared its old content must not come back through the loader: the
// defaults then take the table's place in memory and are saved if the store allows.
void reset(Table table);

// Writes the tables as one change: after a crash at any instant the next launch finds all of
// them saved or none (see TableStore::saveTogether). False and a warning as for save.
bool save(std::initializer_list<Table> tables);

// --- credits: `totalCredit` of purchase and `diffCredit` of saveTempTbl
//
// A credit value is a whole JSON number (an integer, no fraction or exponent) from
// -creditLimit to creditLimit. A saved file holding anything else there has a field of the
// wrong type: it is kept aside and its defaults are used.
inline constexpr std::int64_t creditLimit = 999'999'999;

bool isCredit(const nlohmann::json& value);

// Adds `amount` to totalCredit and to diffCredit, each stopping at the end of the range it
// would pass, and saves User_Properties.json and SaveTempTbl.json as one change. Every
// reward goes through here. False (and a warning) when the change could not be saved; the
// tables in memory hold the new credits all the same.
bool addCredits(std::int64_t amount);

// The saved session token, or "" when there is no login (also while loginDetails is absent).
std::string userToken();

}  // namespace prop
