#pragma once
// prop: the game's lasting state. Every saved table lives here in memory for the whole run
// of the app, one JSON object per file in the save folder. Whoever changes a table changes
// it in place and saves the whole table at once:
//
//   prop::game_data["soundOn"] = false;
//   prop::save(prop::Table::game_data);
//
// A change that spans tables is saved as one, through a Change:
//
//   prop::Change change;
//   change.edit(prop::Table::save_data)["like_fb_page"] = true;
//   change.addCredits(500);
//   change.save();
//
// Credits change only through addCredits (of a Change, or alone), which keeps totalCredit
// and diffCredit together.
//
// A file is read at launch (load) and again only by its loader (func1 .. func6). A file
// that is absent is created with its defaults, and so is login_details.json after it was
// cleared (saved with nothing). A table that lacks a field its readers need gets that
// field from the defaults and is saved so. A file that cannot be read or decoded (see
// engine::LoadStatus::Corrupt), that holds `null` where the game never saves nothing, or
// whose fields have the wrong type or length, is kept aside in the save folder (renamed;
// the store keeps the newest few copies) and replaced by its defaults, so every table in
// memory has the shape its readers rely on.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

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
  bool clearable;                        // saved with nothing by the log-out and the erase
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

// Writes the tables as one change: after a crash at any instant the next launch finds all of
// them saved or none (see TableStore::saveTogether). False and a warning as for save.
bool save(std::initializer_list<Table> tables);

// A change of one or more tables, made in memory and saved as one: the tables it touched
// are written together (TableStore::saveTogether), so after a crash at any instant the
// next launch finds every one of them changed or none. Every change that writes more than
// one table is made through a Change.
class Change {
 public:
  // The table, to be changed in place; it is saved with the change.
  nlohmann::json& edit(Table table);
  // The table's first-start defaults take its place.
  void setDefaults(Table table);
  // The table becomes nothing and is saved with nothing (only login_details.json is).
  void clear(Table table);
  // Adds `amount` to totalCredit and diffCredit (see prop::addCredits).
  void addCredits(std::int64_t amount);
  // Saves every table touched, as one. False (and a warning) when it could not be saved;
  // the tables in memory hold the change all the same.
  bool save();

 private:
  std::vector<Table> tables_;  // touched, each once, in the order of first touch
};

// --- credits: `totalCredit` of purchase and `diffCredit` of saveTempTbl
//
// A credit value is a whole JSON number (an integer, no fraction or exponent) from
// -creditLimit to creditLimit (state/tables.h). A saved file holding anything else there has
// a field of the wrong type: it is kept aside and its defaults are used.

bool isCredit(const nlohmann::json& value);

// Adds `amount` to totalCredit and to diffCredit and saves User_Properties.json and
// SaveTempTbl.json as one change. Both halves move by the same amount: where either would
// pass the end of the range, both stop short by as much, so the change not yet synced is
// never more than the balance gained. Every reward goes through here or through a Change.
// False (and a warning) when the change could not be saved; the tables in memory hold the
// new credits all the same.
bool addCredits(std::int64_t amount);

// The saved session token, or "" when there is no login (also while loginDetails is absent).
std::string userToken();

}  // namespace prop
