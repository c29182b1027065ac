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
// The folder is created on the first save, private to the user (mode 0700), with any
// missing parent folders; an existing folder's mode is left as it is.
#include <sys/types.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

enum class LoadStatus {
  Absent,   // no such file
  Nothing,  // the file was saved with nothing
  Table,    // a table; see LoadResult::table
  Corrupt,  // unreadable, not JSON, or JSON that is no table; see LoadResult::error
};

struct LoadResult {
  LoadStatus status = LoadStatus::Absent;
  nlohmann::json table;  // set when status is Table
  std::string error;     // set when status is Corrupt
};

class TableStore {
 public:
  explicit TableStore(std::string dir);

  const std::string& dir() const { return dir_; }

  // Writes `table` (an object or an array; null saves nothing) under `name`, replacing the
  // old file whole. `privateFile` makes the file readable and writable by the user alone
  // (mode 0600; for files holding a login). On failure returns false, sets *error when
  // given, and leaves the old file as it was.
  bool save(const std::string& name, const nlohmann::json& table, std::string* error = nullptr,
            bool privateFile = false);

  // Saves nothing under `name`: the next load gives nothing.
  bool saveNothing(const std::string& name, std::string* error = nullptr);

  // The table under `name`, or nullopt when the file is absent, saved with nothing, or
  // corrupt. A corrupt file is never left to be overwritten by the caller's defaults: it
  // is kept aside first (see keepAside) and a warning names both files.
  std::optional<nlohmann::json> load(const std::string& name);

  // What is stored under `name`, without side effects.
  LoadResult loadDetailed(const std::string& name);

  // Renames the file `name` aside to "<name>.bad-<n>" with the first free n from 1, keeping
  // its content for a person to look at. Returns the new path, or "" when there is no such
  // file, the name is refused, or the rename fails.
  std::string keepAside(const std::string& name);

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

  std::string dir_;
  unsigned tempCounter_ = 0;  // makes each temporary file name of this process unique
};

}  // namespace engine
