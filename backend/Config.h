#pragma once
// The backend program's settings: the application id and REST key it accepts and its port,
// read from the game's own config file (backend.applicationId, backend.restKey, and the
// port of backend.baseUrl), each of which the command line may override.
#include <optional>
#include <string>

namespace backend {

struct ConfigValues {
  std::string applicationId;
  std::string restKey;
  std::optional<int> port;  // from the base address, when it names one
};

// Reads the file; false with a reason when it cannot be read or is not a JSON object.
bool readConfig(const std::string& path, ConfigValues& out, std::string& error);

// The port of an address like "http://127.0.0.1:8765/", or nothing.
std::optional<int> portOf(const std::string& url);

// Where the database lives by default: backend.sqlite3 in the game's data folder
// ($XDG_DATA_HOME/catgame, or ~/.local/share/catgame).
std::string defaultDatabasePath();

}  // namespace backend
