#pragma once
// The table store: named JSON tables, one file each, in the save folder.
//
// A name is a plain file name ("game_data.json"): a name that is empty, holds a '/' or a
// NUL byte, contains "..", or starts with '.' is refused with an error, so no name reaches
// outside the folder or onto the store's own temporary files (which start with '.').
//
// Writes are atomic: the text goes to a temporary file in the same folder, is flushed to
// disk (fsync) and renamed over the old file, so a reader (or the next launch after a
// crash) finds either the old table whole or the new one whole, never a mix.
//
// "Nothing" is stored as the JSON text `null`; it loads as nothing, like an absent file.
// A table is a JSON object or array; a file holding anything else loads as Corrupt.
//
// A change that spans several tables is saved with saveTogether: a record of the whole
// change (".pending-change") is written atomically first, then each table, then the record
// is removed. A launch after a crash calls recover(), which writes the tables of a record
// it finds again, so the change is there whole or not at all. recover() also removes the
// temporary files (".NAME.tmp-PID-N") that a killed run of the game left behind.
//
// A corrupt file is kept aside as "<name>.bad-<n>", n counting up; only the newest
// keptCopies copies of each table stay. A file that cannot be kept aside is never written
// over in the same run: every save of that name is refused until the next launch.
//
// The folder is created on the first save, private to the user (mode 0700), with any
// missing parent folders; an existing folder's mode is left as it is.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

enum class LoadStatus {
  Absent,   // no such file
  Nothing,  // the file was saved with nothing
  Table,    // a table; see LoadResult::table
  Corrupt,  // no regular file, unreadable, longer or nested deeper than json::decode allows,
            // not JSON, or JSON that is no table; see LoadResult::error (which never quotes it)
};

struct LoadResult {
  LoadStatus status = LoadStatus::Absent;
  nlohmann::json table;  // set when status is Table
  std::string error;     // set when status is Corrupt
};

// One table of a change saved with saveTogether.
struct TableWrite {
  std::string name;
  nlohmann::json table;  // an object or an array; null saves nothing
  bool privateFile = false;
};

// For tests: the steps by which the stores of this process change their folders (each
// fsync of a file or a folder, each rename and each unlink), counted in the order they are
// taken. Told to stop at step n, the stores leave that step and everything after it
// undone (no file is created, written or removed any more), so the folder is what a
// process killed just before that step leaves behind; a test then launches the game
// again on it. The game itself never sets a stop.
namespace storeSteps {
// Counts from 0 again and stops at step n (1 the first); 0 never stops.
void stopAt(std::uint64_t n);
// The steps taken (or reached, for the one stopped at) since the last stopAt.
std::uint64_t taken();
}  // namespace storeSteps

class TableStore {
 public:
  // Copies of a table that keepAside keeps, the newest ones.
  static constexpr int keptCopies = 5;
  // The record of a change of several tables that is not yet written whole.
  static constexpr const char* pendingFile = ".pending-change";

  explicit TableStore(std::string dir);

  const std::string& dir() const { return dir_; }

  // Writes `table` (an object or an array; null saves nothing) under `name`, replacing the
  // old file whole. `privateFile` makes the file readable and writable by the user alone
  // (mode 0600; for files holding a login). On failure returns false, sets *error when
  // given, and leaves the old file as it was.
  bool save(const std::string& name, const nlohmann::json& table, std::string* error = nullptr,
            bool privateFile = false);

  // Saves nothing under `name`: the next load gives nothing. `privateFile` as for save.
  bool saveNothing(const std::string& name, std::string* error = nullptr, bool privateFile = false);

  // Saves every table of `writes` as one change: after a crash at any instant, the next
  // launch's recover() finds either all of them changed or none. On failure returns false
  // and sets *error; when the record was written but a table could not be, the change is
  // finished by the next save of this store or by the next launch.
  bool saveTogether(const std::vector<TableWrite>& writes, std::string* error = nullptr);

  // Start of a launch, before the first load: removes the temporary files of earlier runs
  // of the game (".NAME.tmp-PID-N" of a process that is gone) and nothing else, and
  // finishes the change of a ".pending-change" record left by a crash (a record that does
  // not decode is dropped). Each step is logged.
  void recover();

  // The table under `name`, or nullopt when the file is absent, saved with nothing, or
  // corrupt. A corrupt file is never left to be overwritten by the caller's defaults: it
  // is kept aside first (see keepAside) and a warning names both files.
  std::optional<nlohmann::json> load(const std::string& name);

  // What is stored under `name`, without side effects.
  LoadResult loadDetailed(const std::string& name);

  // Renames the file `name` aside to "<name>.bad-<n>", n one more than the newest copy's
  // (1 for the first), keeping its content for a person to look at; the oldest copies go so
  // that at most keptCopies remain. Returns the new path, or "" when there is no such file,
  // the name is refused, or the rename fails. After a failed rename every save of `name` is
  // refused for the rest of this store's life, so the damaged file is never written over.
  // `privateFile` (a file that held a login): the copy, and the older copies kept, are
  // readable and writable by the user alone (mode 0600), whatever mode the file had.
  std::string keepAside(const std::string& name, bool privateFile = false);

  // Whether tables can be saved: makes the folder as the first save would, then creates and
  // removes a temporary file in it. On failure gives false and *error saying why (the
  // folder is a file, lies under one, is too long a path, cannot be written).
  bool checkFolder(std::string* error = nullptr);

  // The file's path in the folder, or "" for a refused name.
  std::string pathOf(const std::string& name) const;

  // Why `name` is refused, or "" when it is a plain file name.
  static std::string checkName(const std::string& name);

 private:
  bool ensureDir(std::string* error) const;
  // Creates a new temporary file for `name` in the folder; gives its descriptor (or -1 with
  // errno set) and its path in `temp`.
  int createTemp(const std::string& name, mode_t mode, std::string& temp);
  bool writeAtomically(const std::string& name, const std::string& text, bool privateFile,
                       std::string* error);
  bool writeTable(const TableWrite& write, std::string* error);
  // Why a table cannot be saved under `name` ("" when it can).
  std::string refusal(const std::string& name, const nlohmann::json& table) const;
  // Writes the tables of pending_ and removes the record; true when none is left.
  bool finishPending(std::string* error);
  void removeStaleTemporaries();

  std::string dir_;
  unsigned tempCounter_ = 0;             // makes each temporary file name of this process unique
  std::vector<TableWrite> pending_;      // the change of a record still in the folder
  std::set<std::string> notKeptAside_;   // damaged files that could not be kept aside
};

}  // namespace engine
