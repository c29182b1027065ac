#include "backend/Store.h"

#include <chrono>

#include "backend/Secrets.h"

namespace backend {

namespace {

using records::Assignment;
using records::Column;
using records::Kind;
using records::Value;

// Must agree with readValue, which picks text, real or integer from the same kinds; a new Kind
// that is not stored as an integer needs a case in both.
std::string sqlType(Kind kind) {
  switch (kind) {
    case Kind::id: return "TEXT";
    case Kind::percentage: return "REAL";
    default: return "INTEGER";
  }
}

// The schema, made when the file is new. Plain types, no engine-specific syntax.
std::string schema() {
  std::string recordColumns;
  for (const Column& column : records::columns()) {
    recordColumns += ",\n  " + std::string(column.name) + " " + sqlType(column.kind);
    if (column.name == "objectId") recordColumns += " PRIMARY KEY";
    if (column.name == "ownerId") recordColumns += " NOT NULL UNIQUE REFERENCES users (objectId)";
    if (column.name == "created") recordColumns += " NOT NULL";
    if (column.kind == Kind::version) recordColumns += " NOT NULL DEFAULT 0";
    if (column.kind == Kind::friendCode) recordColumns += " UNIQUE";
  }
  recordColumns.erase(0, 1);  // the first comma
  return R"(
CREATE TABLE IF NOT EXISTS users (
  objectId TEXT PRIMARY KEY,
  login TEXT UNIQUE,
  passwordHash TEXT,
  socialId TEXT UNIQUE,
  properties TEXT NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  tokenDigest TEXT PRIMARY KEY,
  userId TEXT NOT NULL REFERENCES users (objectId),
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS social_profiles (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  profile TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS social_tokens (
  tokenDigest TEXT PRIMARY KEY,
  profileId TEXT NOT NULL REFERENCES social_profiles (id),
  permissions TEXT NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS data_tbl ()" +
         recordColumns + R"(
);
CREATE TABLE IF NOT EXISTS uploads (
  objectId TEXT NOT NULL REFERENCES data_tbl (objectId),
  mark TEXT NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (objectId, mark)
);
CREATE INDEX IF NOT EXISTS uploads_by_time ON uploads (objectId, at);
)";
}

// The visit picks the bind overload by the type the variant holds. Indices count from 1, unlike
// those of readValue, which count from 0.
void bindValue(Statement& statement, int index, const Value& value) {
  std::visit([&](const auto& v) { statement.bind(index, v); }, value);
}

std::optional<Value> readValue(const Statement& row, int index, const Column& column) {
  if (row.isNull(index)) return std::nullopt;
  switch (column.kind) {
    case Kind::id: return row.text(index);
    case Kind::percentage: return row.real(index);
    default: return row.integer(index);
  }
}

// The order here fixes the result indices, so rowJson must be given the same vector that built the
// SELECT.
std::string columnList(const std::vector<const Column*>& columns) {
  std::string out;
  for (const Column* column : columns) out += (out.empty() ? "" : ", ") + std::string(column->name);
  return out;
}

std::vector<const Column*> allColumns() {
  std::vector<const Column*> out;
  for (const Column& column : records::columns()) out.push_back(&column);
  return out;
}

// One row as a JSON object; a column without a value is left out.
nlohmann::json rowJson(const Statement& row, const std::vector<const Column*>& columns) {
  nlohmann::json out = nlohmann::json::object();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (auto value = readValue(row, int(i), *columns[i])) out[std::string(columns[i]->name)] = records::toJson(*columns[i], *value);
  return out;
}

// Reads by position, in the order set by userColumns. Properties that do not parse, or are not an
// object, become an empty object instead of throwing, so callers can rely on an object.
User readUser(const Statement& row) {
  User user;
  user.objectId = row.text(0);
  if (!row.isNull(1)) user.passwordHash = row.text(1);
  user.properties = nlohmann::json::parse(row.text(2), nullptr, false);
  if (!user.properties.is_object()) user.properties = nlohmann::json::object();
  user.created = row.integer(3);
  return user;
}

// Ends in a space because the callers append their WHERE clause directly. Changing the column
// order means changing the indices in readUser.
constexpr std::string_view userColumns = "SELECT objectId, passwordHash, properties, created FROM users ";

}  // namespace

// Wall-clock milliseconds since the Unix epoch. Two calls can give the same value, which is why
// the queries that sort by time add a second key.
std::int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Store::Store(const std::string& path) : db_(path) {
  // With the write-ahead log, NORMAL loses no committed change when the program dies; only
  // a power cut may take the last ones. The log is copied back into the database by a thread
  // of its own (below), not by whichever change happens to fill it.
  db_.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; PRAGMA wal_autocheckpoint = 0;");
  db_.exec(schema());
  // A file made before records had versions: every record starts at 0.
  try {
    db_.prepare("SELECT version FROM data_tbl LIMIT 0").run();
  } catch (const DatabaseError&) {
    db_.exec("ALTER TABLE data_tbl ADD COLUMN version INTEGER NOT NULL DEFAULT 0");
  }
  checkpointer_ = std::thread([this, path] { checkpoint(path); });
}

Store::~Store() {
  {
    std::lock_guard lock(checkpointMutex_);
    stopping_ = true;
  }
  checkpointWake_.notify_one();
  checkpointer_.join();
  // The last connection to close copies what is left of the log.
}

// Copies the write-ahead log into the database now and then, over a connection of its own,
// while requests go on writing to the log: the copy and its fsync never hold the store's lock.
void Store::checkpoint(const std::string& path) {
  std::optional<Database> own;
  try {
    own.emplace(path);
  } catch (const DatabaseError&) {
    return;
  }
  std::unique_lock lock(checkpointMutex_);
  while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; })) {
    lock.unlock();
    try {
      own->exec("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const DatabaseError&) {
      // Busy now: the next turn copies it.
    }
    lock.lock();
  }
}

// Does not look for the login first: the UNIQUE constraint decides, and its ConstraintError
// becomes nullopt, which tells the caller that the user was not added.
std::optional<User> Store::addEmailUser(const std::string& login, const std::string& passwordHash) {
  std::lock_guard lock(mutex_);
  User user{secrets::newId(), passwordHash, {{"email", login}}, nowMs()};
  try {
    db_.prepare("INSERT INTO users (objectId, login, passwordHash, properties, created) VALUES (?, ?, ?, ?, ?)")
        .bind(1, user.objectId)
        .bind(2, login)
        .bind(3, passwordHash)
        .bind(4, user.properties.dump())
        .bind(5, user.created)
        .run();
  } catch (const ConstraintError&) {
    return std::nullopt;
  }
  return user;
}

std::optional<User> Store::userByLogin(const std::string& login) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(std::string(userColumns) + "WHERE login = ?");
  row.bind(1, login);
  if (!row.step()) return std::nullopt;
  return readUser(row);
}

std::optional<User> Store::user(const std::string& objectId) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(std::string(userColumns) + "WHERE objectId = ?");
  row.bind(1, objectId);
  if (!row.step()) return std::nullopt;
  return readUser(row);
}

// Finds the user by socialId or creates one, within one transaction so that the lookup and the
// write belong together.
User Store::socialUser(const std::string& profileId, const nlohmann::json& properties) {
  std::lock_guard lock(mutex_);
  Database::Transaction transaction(db_);
  auto row = db_.prepare(std::string(userColumns) + "WHERE socialId = ?");
  row.bind(1, profileId);
  User user;
  if (row.step()) {
    user = readUser(row);
    // Merges by top-level key: new values win and keys not sent stay. Stored {"name": "A", "age":
    // 5} updated with {"name": "B"} gives {"name": "B", "age": 5}.
    user.properties.update(properties);
    db_.prepare("UPDATE users SET properties = ? WHERE objectId = ?").bind(1, user.properties.dump()).bind(2, user.objectId).run();
  } else {
    user = User{secrets::newId(), std::nullopt, properties, nowMs()};
    // The login and passwordHash columns stay NULL, so userByLogin cannot find this user.
    db_.prepare("INSERT INTO users (objectId, socialId, properties, created) VALUES (?, ?, ?, ?)")
        .bind(1, user.objectId)
        .bind(2, profileId)
        .bind(3, user.properties.dump())
        .bind(4, user.created)
        .run();
  }
  transaction.commit();
  return user;
}

// The returned token is the only copy, since the row keeps just its digest. The foreign key
// requires userId to be an existing user.
std::string Store::openSession(const std::string& userId) {
  std::lock_guard lock(mutex_);
  std::string token = secrets::newToken();
  db_.prepare("INSERT INTO sessions (tokenDigest, userId, created) VALUES (?, ?, ?)")
      .bind(1, secrets::digest(token))
      .bind(2, userId)
      .bind(3, nowMs())
      .run();
  return token;
}

std::optional<std::string> Store::sessionUser(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare("SELECT userId FROM sessions WHERE tokenDigest = ?");
  row.bind(1, secrets::digest(token));
  if (!row.step()) return std::nullopt;
  return row.text(0);
}

bool Store::closeSession(const std::string& token) {
  std::lock_guard lock(mutex_);
  db_.prepare("DELETE FROM sessions WHERE tokenDigest = ?").bind(1, secrets::digest(token)).run();
  // The count is read under the same lock as the DELETE, so it belongs to that statement. It is 0,
  // and the result false, when no session has this token.
  return db_.changes() > 0;
}

// Profiles are keyed by email: a known email keeps its id and has its stored profile replaced
// whole, not merged. The caller's profile is changed too, as its "id" is overwritten. A profile
// without "email" throws before anything is written.
std::string Store::issueAccessToken(nlohmann::json& profile, const std::vector<std::string>& permissions) {
  std::lock_guard lock(mutex_);
  Database::Transaction transaction(db_);
  const std::string email = profile.at("email").get<std::string>();
  auto row = db_.prepare("SELECT id FROM social_profiles WHERE email = ?");
  row.bind(1, email);
  const bool known = row.step();
  // Set before the dump below, so that the stored JSON carries the same id as its row.
  profile["id"] = known ? row.text(0) : secrets::newId();
  const std::string id = profile["id"];
  if (known)
    db_.prepare("UPDATE social_profiles SET profile = ? WHERE id = ?").bind(1, profile.dump()).bind(2, id).run();
  else
    db_.prepare("INSERT INTO social_profiles (id, email, profile) VALUES (?, ?, ?)")
        .bind(1, id)
        .bind(2, email)
        .bind(3, profile.dump())
        .run();
  std::string token = secrets::newToken();
  // Comes after the profile is written, because profileId must refer to an existing
  // social_profiles row.
  db_.prepare("INSERT INTO social_tokens (tokenDigest, profileId, permissions, created) VALUES (?, ?, ?, ?)")
      .bind(1, secrets::digest(token))
      .bind(2, id)
      .bind(3, nlohmann::json(permissions).dump())
      .bind(4, nowMs())
      .run();
  transaction.commit();
  return token;
}

std::optional<AccessGrant> Store::accessGrant(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto row = db_.prepare(
      "SELECT social_profiles.profile, social_tokens.permissions FROM social_tokens "
      "JOIN social_profiles ON social_profiles.id = social_tokens.profileId WHERE social_tokens.tokenDigest = ?");
  row.bind(1, secrets::digest(token));
  if (!row.step()) return std::nullopt;
  AccessGrant grant;
  grant.profile = nlohmann::json::parse(row.text(0), nullptr, false);
  const auto permissions = nlohmann::json::parse(row.text(1), nullptr, false);
  // Stored JSON that does not parse comes back as a discarded value, which is neither object nor
  // array, so it ends here as if the token were unknown.
  if (!grant.profile.is_object() || !permissions.is_array()) return std::nullopt;
  for (const auto& p : permissions)
    if (p.is_string()) grant.permissions.push_back(p.get<std::string>());
  return grant;
}

// The caller must hold mutex_. Inside a transaction it sees that transaction's own writes, which
// createRecord and updateRecord use to return the record as stored. "uploads" is present even when
// there are no marks, as an empty array.
std::optional<nlohmann::json> Store::readRecordLocked(const std::string& objectId) {
  const auto columns = allColumns();
  auto row = db_.prepare("SELECT " + columnList(columns) + " FROM data_tbl WHERE objectId = ?");
  row.bind(1, objectId);
  if (!row.step()) return std::nullopt;
  nlohmann::json record = rowJson(row, columns);
  // The marks of the last uploads that wrote it, newest first.
  nlohmann::json marks = nlohmann::json::array();
  // Marks written in the same millisecond are ordered by rowid, so the later insert still comes
  // first.
  auto mark = db_.prepare("SELECT mark FROM uploads WHERE objectId = ? ORDER BY at DESC, rowid DESC");
  mark.bind(1, objectId);
  while (mark.step()) marks.push_back(mark.text(0));
  record["uploads"] = std::move(marks);
  return record;
}

void Store::markUploadLocked(const std::string& objectId, const std::string& mark) {
  if (mark.empty()) return;
  db_.prepare("INSERT OR REPLACE INTO uploads (objectId, mark, at) VALUES (?, ?, ?)")
      .bind(1, objectId)
      .bind(2, mark)
      .bind(3, nowMs())
      .run();
  db_.prepare("DELETE FROM uploads WHERE rowid IN (SELECT rowid FROM uploads WHERE objectId = ?1 "
              "ORDER BY at DESC, rowid DESC LIMIT -1 OFFSET ?2)")
      .bind(1, objectId)
      .bind(2, std::int64_t(keptUploadMarks))
      .run();
}

// Lets the callers answer codeTaken instead of running into the UNIQUE constraint. `except` names
// the record being updated, which may send its own code again; a null pointer exempts no record.
bool Store::codeTakenLocked(const std::vector<Assignment>& fields, const std::string* except) {
  for (const Assignment& field : fields) {
    if (field.column->kind != Kind::friendCode) continue;
    auto row = db_.prepare("SELECT objectId FROM data_tbl WHERE code = ?");
    bindValue(row, 1, field.value);
    if (row.step() && (!except || row.text(0) != *except)) return true;
  }
  return false;
}

// The owner is checked before the code, so a user who already has a record gets ownerHasRecord
// even if the code is taken as well. Column names are joined into the SQL text and must come from
// the column table; values are bound.
Store::Written Store::createRecord(const std::string& ownerId, const std::vector<Assignment>& fields,
                                   const std::string& uploadMark) {
  std::lock_guard lock(mutex_);
  Database::Transaction transaction(db_);
  auto owned = db_.prepare("SELECT objectId FROM data_tbl WHERE ownerId = ?");
  owned.bind(1, ownerId);
  if (owned.step()) return {Outcome::ownerHasRecord, {}};
  if (codeTakenLocked(fields, nullptr)) return {Outcome::codeTaken, {}};

  const std::string objectId = secrets::newId();
  // These three are set here, so `fields` must not name them again. `updated` is not among them,
  // and unless `fields` sets it, it stays NULL and is left out of the returned JSON.
  std::string names = "objectId, ownerId, created";
  std::string marks = "?, ?, ?";
  for (const Assignment& field : fields) {
    names += ", " + std::string(field.column->name);
    marks += ", ?";
  }
  auto insert = db_.prepare("INSERT INTO data_tbl (" + names + ") VALUES (" + marks + ")");
  insert.bind(1, objectId).bind(2, ownerId).bind(3, nowMs());
  // The first three parameters are used above, so fields[0] binds to 4 and fields[1] to 5.
  for (std::size_t i = 0; i < fields.size(); ++i) bindValue(insert, int(i) + 4, fields[i].value);
  insert.run();
  markUploadLocked(objectId, uploadMark);
  auto record = readRecordLocked(objectId);
  transaction.commit();
  return {Outcome::done, std::move(*record)};
}

std::optional<nlohmann::json> Store::readRecord(const std::string& objectId, const std::string& ownerId) {
  std::lock_guard lock(mutex_);
  auto record = readRecordLocked(objectId);
  // Another owner's record gives the same answer as a missing one, so the caller cannot tell the
  // two apart.
  if (!record || record->value("ownerId", "") != ownerId) return std::nullopt;
  return record;
}

Store::Written Store::updateRecord(const std::string& objectId, const std::string& ownerId,
                                   const std::vector<Assignment>& fields, const std::string& uploadMark,
                                   std::optional<std::int64_t> readVersion) {
  std::lock_guard lock(mutex_);
  Database::Transaction transaction(db_);
  if (codeTakenLocked(fields, &objectId)) return {Outcome::codeTaken, {}};
  std::string sets = "updated = ?, version = version + 1";
  for (const Assignment& field : fields) sets += ", " + std::string(field.column->name) + " = ?";
  auto update = db_.prepare("UPDATE data_tbl SET " + sets + " WHERE objectId = ? AND ownerId = ?" +
                            (readVersion ? " AND version = ?" : ""));
  update.bind(1, nowMs());
  int index = 2;
  for (const Assignment& field : fields) bindValue(update, index++, field.value);
  update.bind(index++, objectId);
  update.bind(index++, ownerId);
  if (readVersion) update.bind(index, *readVersion);
  update.run();
  if (db_.changes() == 0) {
    if (!readVersion) return {Outcome::notFound, {}};
    auto owned = db_.prepare("SELECT objectId FROM data_tbl WHERE objectId = ? AND ownerId = ?");
    owned.bind(1, objectId).bind(2, ownerId);
    return {owned.step() ? Outcome::stale : Outcome::notFound, {}};
  }
  markUploadLocked(objectId, uploadMark);
  auto record = readRecordLocked(objectId);
  transaction.commit();
  return {Outcome::done, std::move(*record)};
}

// The SQL text and `values` grow in step, so the nth question mark belongs to values[n - 1]. An
// owner, one condition, a limit and an offset give four values in that order. Unlike readRecord,
// the rows carry no "uploads".
nlohmann::json Store::listRecords(const RecordQuery& query) {
  const auto columns = query.props.empty() ? allColumns() : query.props;
  std::string sql = "SELECT " + columnList(columns) + " FROM data_tbl";
  std::vector<Value> values;
  auto condition = [&](std::string_view name, Value value) {
    // An empty `values` marks the first condition, so the conditions must be added before the
    // limit and offset push theirs.
    sql += (values.empty() ? " WHERE " : " AND ") + std::string(name) + " = ?";
    values.push_back(std::move(value));
  };
  if (query.ownerId) condition("ownerId", *query.ownerId);
  for (const Assignment& where : query.where) condition(where.column->name, where.value);
  // objectId settles equal creation times, so that pages cut by limit and offset follow one fixed
  // order.
  sql += " ORDER BY created, objectId";
  if (query.limit) {
    sql += " LIMIT ?";
    values.emplace_back(*query.limit);
    // SQLite accepts OFFSET only after LIMIT, so an offset without a limit is ignored.
    if (query.offset) {
      sql += " OFFSET ?";
      values.emplace_back(*query.offset);
    }
  }

  std::lock_guard lock(mutex_);
  auto rows = db_.prepare(sql);
  for (std::size_t i = 0; i < values.size(); ++i) bindValue(rows, int(i) + 1, values[i]);
  nlohmann::json out = nlohmann::json::array();
  while (rows.step()) out.push_back(rowJson(rows, columns));
  return out;
}

}  // namespace backend
