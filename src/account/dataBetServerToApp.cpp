#include "account/dataBetServerToApp.h"

#include <algorithm>
#include <random>

#include "account/serverInterface.h"
#include "engine/app/App.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"

namespace dataBetServerToApp {
namespace {

using nlohmann::json;

// The ownership flags of the record, cats then items.
template <class Fn>
void forEachFlag(Fn fn) {
  for (std::string_view cat : prop::catTbl) fn(std::string(cat));
  for (std::string_view item : prop::itemTbl) fn(std::string(item));
}

bool isFriendCode(const json& v) {
  if (!v.is_number_integer()) return false;
  std::int64_t code = v.get<std::int64_t>();
  if (code < 11111111 || code > 99999999) return false;
  for (; code > 0; code /= 10)
    if (code % 10 == 0) return false;
  return true;
}

bool isPercentage(const json& v) { return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 100; }

// A whole number of credits, brought within the device's range.
std::int64_t credits(const json& v) {
  if (v.is_number_unsigned()) return std::int64_t(std::min(v.get<std::uint64_t>(), std::uint64_t(prop::creditLimit)));
  if (v.is_number_integer()) return std::clamp(v.get<std::int64_t>(), -prop::creditLimit, prop::creditLimit);
  return 0;
}
std::int64_t bounded(std::int64_t n) { return std::clamp(n, -prop::creditLimit, prop::creditLimit); }

std::int64_t diffCredit() { return credits(prop::saveTempTbl.value("diffCredit", json(0))); }

double deviceBest(size_t n) { return prop::game_data["distances_perc"][n - 1].get<double>(); }

// What the "lastSent" note says was carried, or 0 without a note.
std::int64_t noted(const char* field) {
  auto note = prop::saveTempTbl.find("lastSent");
  if (note == prop::saveTempTbl.end() || !note->is_object()) return 0;
  return credits(note->value(field, json(0)));
}

std::string text(const json& t, const char* field) {
  auto it = t.find(field);
  return it != t.end() && it->is_string() ? it->get<std::string>() : "";
}

// The full reset's tables with loaders, in the order of their loaders func1 .. func6.
void resetProgress(prop::Change& change) {
  for (prop::Table t :
       {prop::Table::purchase, prop::Table::level_data, prop::Table::save_complete_level,
        prop::Table::game_data, prop::Table::personalDetailTbl, prop::Table::saveTblIdDetails}) {
    change.setDefaults(t);
  }
}

}  // namespace

json getTblForRetriewData() {
  json record = json::object();
  if (prop::personalDetailTbl.contains("code")) record["code"] = prop::personalDetailTbl["code"];
  forEachFlag([&](const std::string& flag) { record[flag] = prop::purchase.value(flag, true); });
  record["totalCredit"] = prop::purchase["totalCredit"];
  for (size_t n = 1; n <= prop::levelCount; ++n) record[std::string(prop::levelId(n))] = deviceBest(n);
  return record;
}

json getTblForSendDataToServer(const json& fetched) {
  json merged = json::object();
  if (!fetched.contains("code") && prop::personalDetailTbl.contains("code"))
    merged["code"] = prop::personalDetailTbl["code"];
  forEachFlag([&](const std::string& flag) {
    auto it = fetched.find(flag);
    if (it == fetched.end()) return;
    merged[flag] = it->get<bool>() || prop::purchase.value(flag, true);
  });
  merged["totalCredit"] = bounded(credits(fetched["totalCredit"]) + diffCredit());
  for (size_t n = 1; n <= prop::levelCount; ++n) {
    const std::string level(prop::levelId(n));
    const double theirs = fetched.contains(level) ? fetched[level].get<double>() : 0;
    merged[level] = std::max(theirs, deviceBest(n));
  }
  return merged;
}

void takeDataForUpdatePropTbl(const json& record) {
  // 1. The friend code.
  if (record.contains("code")) prop::personalDetailTbl["code"] = record["code"];
  // 2. Ownership and the balance; what was gained while the upload was on its way stays to
  //    be sent next time.
  forEachFlag([&](const std::string& flag) {
    if (auto it = record.find(flag); it != record.end())
      prop::purchase[flag] = it->get<bool>() || prop::purchase.value(flag, true);
  });
  const std::int64_t unsent = diffCredit() - noted("sent");
  prop::purchase["totalCredit"] = bounded(credits(record["totalCredit"]) + unsent);
  prop::saveTempTbl["diffCredit"] = bounded(unsent);
  prop::saveTempTbl.erase("lastSent");
  // 3. - 5. The best percentages (a run finished meanwhile keeps its higher best), the
  //    completions and the unlocks of every level at 100.
  json& best = prop::game_data["distances_perc"];
  for (size_t n = 1; n <= prop::levelCount; ++n) {
    const std::string level(prop::levelId(n));
    if (record.contains(level)) best[n - 1] = std::max(record[level].get<double>(), deviceBest(n));
    if (deviceBest(n) < 100) continue;
    prop::save_complete_level[level] = true;
    prop::level_data["unlock"][level] = true;
    if (n < prop::levelCount) prop::level_data["unlock"][std::string(prop::levelId(n + 1))] = true;
  }
  prop::save({prop::Table::personalDetailTbl, prop::Table::purchase, prop::Table::game_data,
              prop::Table::save_complete_level, prop::Table::level_data, prop::Table::saveTempTbl});
}

std::int64_t drawCode() {
  std::int64_t code = 0;
  for (int i = 0; i < 8; ++i) code = code * 10 + engine::app().random().range(1, 9);
  return code;
}

void generateCode(const json& records) {
  auto taken = [&](std::int64_t code) {
    return std::any_of(records.begin(), records.end(), [&](const json& r) {
      auto it = r.find("code");
      return it != r.end() && it->is_number() && it->get<double>() == double(code);
    });
  };
  std::int64_t code = drawCode();
  while (taken(code)) code = drawCode();
  prop::personalDetailTbl["code"] = code;
  prop::save(prop::Table::personalDetailTbl);
  serverInterface::dataSent("Save_Unlock_Data_Tbl", getTblForRetriewData());
}

std::string noteSent(const json& record, const std::string& objectId) {
  // A mark no other upload of any device shares: 64 bits from the system's random source.
  std::random_device source;
  static constexpr char hex[] = "0123456789abcdef";
  std::string mark;
  for (int i = 0; i < 4; ++i)
    for (unsigned bits = source(), k = 0; k < 4; ++k, bits >>= 4) mark += hex[bits & 15];
  prop::saveTempTbl["lastSent"] = {{"ownerId", text(prop::loginDetails, "ownerId")},
                                   {"objectId", objectId},
                                   {"mark", mark},
                                   {"sent", diffCredit()},
                                   {"expected", credits(record.value("totalCredit", json(0)))}};
  prop::save(prop::Table::saveTempTbl);
  return mark;
}

void settle(const json& fetched) {
  auto it = prop::saveTempTbl.find("lastSent");
  if (it == prop::saveTempTbl.end()) return;
  const json note = *it;
  prop::saveTempTbl.erase("lastSent");
  // The backend keeps the marks of the last uploads that wrote a record: the upload was
  // stored exactly when its mark is among them.
  if (note.is_object() && text(note, "ownerId") == text(fetched, "ownerId") &&
      (text(note, "objectId").empty() || text(note, "objectId") == text(fetched, "objectId"))) {
    const json marks = fetched.value("uploads", json::array());
    const bool stored = marks.is_array() && std::find(marks.begin(), marks.end(), note.value("mark", json())) != marks.end();
    if (stored) prop::saveTempTbl["diffCredit"] = bounded(diffCredit() - credits(note.value("sent", json(0))));
  }
  prop::save(prop::Table::saveTempTbl);
}

void dropNote() {
  if (prop::saveTempTbl.erase("lastSent") > 0) prop::save(prop::Table::saveTempTbl);
}

bool isRecord(const json& r) {
  if (!r.is_object()) return false;
  if (!r.contains("objectId") || !r["objectId"].is_string() || !r.contains("ownerId") || !r["ownerId"].is_string())
    return false;
  if (!r.contains("totalCredit") || !r["totalCredit"].is_number_integer()) return false;
  if (r.contains("code") && !isFriendCode(r["code"])) return false;
  bool ok = true;
  forEachFlag([&](const std::string& flag) {
    if (r.contains(flag) && !r[flag].is_boolean()) ok = false;
  });
  for (std::string_view level : prop::levelTbl)
    if (auto it = r.find(level); it != r.end() && !isPercentage(*it)) ok = false;
  return ok;
}

void resetDataAfterLogout(std::string_view mode) {
  serverInterface::dropSequence();
  // One change: a crash leaves the device reset whole or not at all. The login is cleared:
  // nothing re-creates it, so there is no saved login until the next sign-in (and the next
  // launch saves it empty).
  prop::Change change;
  change.clear(prop::Table::loginDetails);
  if (mode == "logout") {
    change.setDefaults(prop::Table::personalDetailTbl);
    change.save();
    return;
  }
  resetProgress(change);
  change.edit(prop::Table::saveTempTbl) = {{"diffCredit", 0}};
  change.save();
  // Signed out: the profile overlay must offer the connect button again.
  shared::loginSuccess.set(false);
}

}  // namespace dataBetServerToApp
