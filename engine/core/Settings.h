#pragma once
// Settings from a JSON config file: the backend's address and keys, advert unit ids, the
// social page, the store id, and device overrides. The code holds no values for them.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
 public:
  Settings() = default;
  explicit Settings(nlohmann::json values) : values_(std::move(values)) {}
  // Reads a JSON object from a file; a missing or bad file gives an error message and
  // leaves the settings unchanged.
  bool loadFile(const std::string& path, std::string* error);
  // "a.b.c" looks into nested objects.
  std::string str(const std::string& key, const std::string& fallback = "") const;
  double num(const std::string& key, double fallback = 0) const;
  bool flag(const std::string& key, bool fallback = false) const;
  bool has(const std::string& key) const;
  void set(const std::string& key, nlohmann::json value);
  const nlohmann::json& values() const { return values_; }
  // Every key asked for through str, num, flag or has since these settings were made,
  // whether it was found or not: the keys a config file can set.
  const std::set<std::string>& keysAsked() const { return asked_; }

 private:
  const nlohmann::json* find(const std::string& key) const;
  nlohmann::json values_ = nlohmann::json::object();
  mutable std::set<std::string> asked_;
};

}  // namespace engine
