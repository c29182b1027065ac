/*
 * Reads the backend's settings from a JSON file and works out where its database goes by default.
 * A file that can't be opened or isn't a JSON object makes readConfig return false with a message,
 * while an absent or non-text setting merely becomes an empty string. The port isn't a setting of
 * its own: it is parsed from the base URL and stays empty when the URL names none.
 */
#include "backend/Config.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace backend {

namespace {

std::string textAt(const nlohmann::json& config, const char* name) {
  const auto backend = config.find("backend");
  if (backend == config.end() || !backend->is_object()) return "";
  const auto value = backend->find(name);
  return value != backend->end() && value->is_string() ? value->get<std::string>() : "";
}

}  // namespace

bool readConfig(const std::string& path, ConfigValues& out, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  // With exceptions off, malformed JSON yields a discarded value, which fails the object test
  // below.
  const auto config = nlohmann::json::parse(file, nullptr, false);
  if (!config.is_object()) {
    error = path + " is not a JSON object";
    return false;
  }
  out.applicationId = textAt(config, "applicationId");
  out.restKey = textAt(config, "restKey");
  out.port = portOf(textAt(config, "baseUrl"));
  return true;
}

std::optional<int> portOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  const std::size_t hostStart = scheme + 3;
  const std::size_t hostEnd = url.find('/', hostStart);
  const std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  const std::size_t colon = host.rfind(':');
  // A closing bracket after the last colon means the colon belongs to an IPv6 address: "[::1]" has
  // no port, "[::1]:8080" has 8080.
  if (colon == std::string::npos || host.find(']', colon) != std::string::npos) return std::nullopt;
  int port = 0;
  const char* first = host.data() + colon + 1;
  const char* last = host.data() + host.size();
  const auto [end, ec] = std::from_chars(first, last, port);
  // The whole rest must be a number in range, so "80x", "70000" and an empty port are refused.
  if (ec != std::errc() || end != last || port < 1 || port > 65535) return std::nullopt;
  return port;
}

std::string defaultDatabasePath() {
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/catgame/backend.sqlite3";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/catgame/backend.sqlite3";
  return "./backend.sqlite3";
}

}  // namespace backend
