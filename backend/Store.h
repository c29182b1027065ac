#pragma once
// What the backend keeps, in one SQLite file: users (e-mail accounts with password hashes,
// social accounts by their profile id), open sessions, the identity stand-in's profiles and
// access tokens, and the table data_tbl of progress records. Tokens are kept as digests.
//
// Safe to use from the server's worker threads: one connection, one change at a time.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/Database.h"
#include "backend/Records.h"

namespace backend {

struct User {
  std::string objectId;
  std::optional<std::string> passwordHash;  // e-mail accounts only
  nlohmann::json properties;                // name, email and what a social log-in mapped
  std::int64_t created = 0;
};

// A social access token issued by the identity stand-in.
struct AccessGrant {
  nlohmann::json profile;  // id, name, first_name, last_name, email, gender, locale
  std::vector<std::string> permissions;
};

struct RecordQuery {
  std::optional<std::string> ownerId;  // nothing: every player's records
  std::vector<const records::Column*> props;  // empty: every column
  std::vector<records::Assignment> where;
  std::optional<std::int64_t> limit, offset;
};

class Store {
 public:
  explicit Store(const std::string& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // --- users and sessions
  // Nothing when the login is taken.
  std::optional<User> addEmailUser(const std::string& login, const std::string& passwordHash);
  std::optional<User> userByLogin(const std::string& login);
  std::optional<User> user(const std::string& objectId);
  // The user of that social profile, made at its first log-in; the mapped properties are
  // written over the user's at every log-in.
  User socialUser(const std::string& profileId, const nlohmann::json& properties);
  std::string openSession(const std::string& userId);
  std::optional<std::string> sessionUser(const std::string& token);
  bool closeSession(const std::string& token);

  // --- the identity stand-in
  // Keeps the profile under its e-mail address (the same address gives the same profile
  // id), fills in its id, and issues a token with those permissions.
  std::string issueAccessToken(nlohmann::json& profile, const std::vector<std::string>& permissions);
  std::optional<AccessGrant> accessGrant(const std::string& token);

  // --- progress records
  enum class Outcome { done, notFound, ownerHasRecord, codeTaken, stale };
  struct Written {
    Outcome outcome;
    nlohmann::json record;  // the record as stored, when done
  };
  // `uploadMark` (may be empty): the client's mark of this upload, kept with the record so
  // that a client whose answer was lost can tell whether this upload was stored. A record
  // read answers with "uploads", the marks of its last keptUploadMarks uploads, newest
  // first.
  static constexpr int keptUploadMarks = 32;
  Written createRecord(const std::string& ownerId, const std::vector<records::Assignment>& fields,
                       const std::string& uploadMark = "");
  // The record, when it exists and belongs to that owner.
  std::optional<nlohmann::json> readRecord(const std::string& objectId, const std::string& ownerId);
  // Every update adds one to the record's `version`. With `readVersion` the update is made
  // only while the record still has that version (the one the client merged from), and is
  // stale otherwise: a client that read, merged and wrote back never overwrites a change
  // made in between.
  Written updateRecord(const std::string& objectId, const std::string& ownerId,
                       const std::vector<records::Assignment>& fields, const std::string& uploadMark = "",
                       std::optional<std::int64_t> readVersion = std::nullopt);
  nlohmann::json listRecords(const RecordQuery& query);

 private:
  std::optional<nlohmann::json> readRecordLocked(const std::string& objectId);
  void markUploadLocked(const std::string& objectId, const std::string& mark);
  bool codeTakenLocked(const std::vector<records::Assignment>& fields, const std::string* except);

  void checkpoint(const std::string& path);

  std::mutex mutex_;
  Database db_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

// Milliseconds since 1970.
std::int64_t nowMs();

}  // namespace backend
