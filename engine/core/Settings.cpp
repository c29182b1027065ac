/*
 * Keeps settings as one JSON tree and resolves dotted keys such as "a.b.c" through its nested
 * objects. Loaded files are merged into that tree, and the typed readers go through find(), which
 * also records the key asked for. A value that is absent or of another type gives the caller's
 * fallback, with no conversion.
 */
#include "engine/core/Settings.h"

#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Json.h"

namespace engine {

bool Settings::loadFile(const std::string& path, std::string* error) {
  const files::ReadResult file = files::readRegularFile(path);
  if (file.status != files::ReadStatus::Read) {
    if (error)
      *error = "cannot read the config file " + path +
               ": it " + file.error;
    return false;
  }
  std::string why;
  std::optional<nlohmann::json> parsed = json::decode(file.text, &why);
  if (!parsed || !parsed->is_object()) {
    if (error) *error = "the config file " + path + " is not a JSON object" + (parsed ? "" : " (it " + why + ")");
    return false;
  }
  // A merge patch combines nested objects key by key, replaces arrays whole, and deletes a key
  // whose value in the file is null. Loading a second file therefore overrides only what it names.
  values_.merge_patch(*parsed);
  return true;
}

const nlohmann::json* Settings::find(const std::string& key) const {
  // Recorded before the lookup, so that keys that are not found are listed too.
  asked_.insert(key);
  const nlohmann::json* node = &values_;
  std::stringstream ss(key);
  std::string part;
  while (std::getline(ss, part, '.')) {
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

std::string Settings::str(const std::string& key, const std::string& fallback) const {
  auto* v = find(key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

double Settings::num(const std::string& key, double fallback) const {
  auto* v = find(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::flag(const std::string& key, bool fallback) const {
  auto* v = find(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

bool Settings::has(const std::string& key) const { return find(key) != nullptr; }

void Settings::set(const std::string& key, nlohmann::json value) {
  nlohmann::json* node = &values_;
  std::stringstream ss(key);
  std::string part;
  std::vector<std::string> parts;
  while (std::getline(ss, part, '.')) parts.push_back(part);
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    // A plain value in the way is replaced: setting "a.b" to 1 over {"a": 5} leaves {"a": {"b":
    // 1}}.
    if (!(*node)[parts[i]].is_object()) (*node)[parts[i]] = nlohmann::json::object();
    node = &(*node)[parts[i]];
  }
  (*node)[parts.back()] = std::move(value);
}

}  // namespace engine
