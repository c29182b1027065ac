#include "engine/storage/TableStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/WholeFile.h"

namespace engine {
namespace {

// In the record of a pending change, beside the tables by name: the names of the private ones.
constexpr const char* kPrivateKey = ".private";

// See storeSteps in the header.
struct Steps {
  std::atomic<std::uint64_t> stopAt{0};
  std::atomic<std::uint64_t> taken{0};
  std::atomic<bool> stopped{false};
};
Steps steps;

// Whether a step that changes the folder may be taken; false (errno EIO) from the step a
// test stopped at on.
bool takeStep() {
  if (!steps.stopped) {
    const std::uint64_t n = ++steps.taken;
    if (steps.stopAt == 0 || n < steps.stopAt) return true;
    steps.stopped = true;
  }
  errno = EIO;
  return false;
}

// A file made or written after the stop would be a change no killed process makes.
bool mayWrite() {
  if (!steps.stopped) return true;
  errno = EIO;
  return false;
}

int unlinkStep(const std::string& path) { return takeStep() ? ::unlink(path.c_str()) : -1; }
int renameStep(const std::string& from, const std::string& to) {
  return takeStep() ? ::rename(from.c_str(), to.c_str()) : -1;
}
int fsyncStep(int fd) { return takeStep() ? ::fsync(fd) : -1; }

std::string errnoText(int err) { return std::strerror(err); }

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// A file descriptor closed on scope exit unless released.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result: close() is where some file systems report a failed write.
  int close() {
    const int rc = ::close(fd_);
    // Cleared whatever close returned, so that the destructor does not close the same number again
    // after another open has been given it.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the rename
// has then still happened, so that is no failure.
void syncDir(const std::string& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) fsyncStep(fd.get());
}

// lstat looks at the name itself, so a link that leads nowhere still counts as existing. Any
// failure of the call counts as absent.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// stat follows links, so a link to a folder passes as a folder here, unlike in exists.
bool isFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Mode 0600 for a regular file; anything else (a link, a FIFO, a folder) is left as it is,
// and a link is never followed.
void makePrivate(const std::string& path) {
  struct stat st;
  if (mayWrite() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600)
    ::chmod(path.c_str(), 0600);
}

bool isTable(const nlohmann::json& value) { return value.is_object() || value.is_array(); }

// The digits of `text` as a number, when it is nothing but digits (and not absurdly many).
std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t n = 0;
  // Fifteen digits stay far below the 64-bit limit, so neither the parse nor the "+ 1" in
  // keepAside can overflow. "12" gives 12, while "", "12a" and "-1" give nullopt.
  if (text.empty() || text.size() > 15) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// The process id in a file name ".NAME.tmp-PID-N" that the store itself makes, or nullopt
// for any other name.
std::optional<std::uint64_t> temporaryOwner(std::string_view file) {
  if (file.size() < 2 || file.front() != '.') return std::nullopt;
  // Read from the right, because a table name may itself hold '-' or ".tmp-". In
  // ".a.json.tmp-812-3" the last dash is at 15 and ".tmp-" at 7, so the name is "a.json" (6
  // characters from 1) and the owner is "812" (3 characters from 12). A name with one dash, such
  // as ".a.tmp-812", fails because that dash belongs to ".tmp-" itself.
  const size_t dash = file.rfind('-');
  const size_t tmp = file.rfind(".tmp-", dash);
  if (dash == std::string_view::npos || tmp == std::string_view::npos || tmp == 0 || dash <= tmp + 5 ||
      !number(file.substr(dash + 1)))
    return std::nullopt;
  const std::string_view name = file.substr(1, tmp - 1);
  // The pending record has temporaries too, but its name starts with '.', which checkName refuses,
  // so it is let through by name.
  if (name != TableStore::pendingFile && !TableStore::checkName(std::string(name)).empty()) return std::nullopt;
  return number(file.substr(tmp + 5, dash - tmp - 5));
}

bool processIsAlive(std::uint64_t pid) {
  if (pid == std::uint64_t(::getpid())) return false;  // this run writes nothing in the background
  // kill gives 0 and negative numbers a meaning of their own (process groups), and a larger value
  // could turn negative in pid_t. No single process has such an id, so the owner counts as gone.
  if (pid == 0 || pid > std::uint64_t(INT32_MAX)) return false;
  // Signal 0 sends nothing and only tests whether the process exists. EPERM means that it exists
  // but belongs to another user, so its file must stay.
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

namespace storeSteps {
void stopAt(std::uint64_t n) {
  steps.stopAt = n;
  steps.taken = 0;
  steps.stopped = false;
}
std::uint64_t taken() { return steps.taken; }
}  // namespace storeSteps

TableStore::TableStore(std::string dir) : dir_(std::move(dir)) {}

std::string TableStore::checkName(const std::string& name) {
  if (name.empty()) return "a table name must not be empty";
  if (name.find('/') != std::string::npos) return "table name \"" + name + "\" holds a '/'";
  // The system calls take C strings and would stop at the NUL, so the name would silently stand
  // for a shorter one.
  if (name.find('\0') != std::string::npos) return "a table name must not hold a NUL byte";
  if (name.find("..") != std::string::npos) return "table name \"" + name + "\" holds \"..\"";
  if (name.front() == '.') return "table name \"" + name + "\" starts with '.'";
  return "";
}

std::string TableStore::pathOf(const std::string& name) const {
  if (!checkName(name).empty()) return "";
  return dir_ + "/" + name;
}

bool TableStore::ensureDir(std::string* error) const {
  if (dir_.empty()) {
    setError(error, "no save folder is set");
    return false;
  }
  // Folder by folder, so that every folder made here is private, not only the last one.
  std::filesystem::path partial;
  for (const auto& part : std::filesystem::path(dir_)) {
    partial /= part;
    const std::string p = partial.string();
    // A folder that exists may refuse a mkdir for want of write access to its parent.
    if (isFolder(p) || (mayWrite() && (::mkdir(p.c_str(), 0700) == 0 || errno == EEXIST))) continue;
    if (errno == ENAMETOOLONG) {
      setError(error, "the save folder " + dir_.substr(0, 60) + "... is a path too long for the system (" +
                          std::to_string(dir_.size()) + " characters)");
      return false;
    }
    setError(error, "cannot create the save folder " + p + ": " + errnoText(errno));
    return false;
  }
  if (!isFolder(dir_)) {
    setError(error, "the save folder " + dir_ + " is not a folder");
    return false;
  }
  return true;
}

int TableStore::createTemp(const std::string& name, mode_t mode, std::string& temp) {
  // The temporary name starts with '.', which no table name may, so it never hides a table.
  int fd = -1;
  if (!mayWrite()) return fd;
  for (int attempt = 0; attempt < 5 && fd < 0; ++attempt) {
    temp = dir_ + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

bool TableStore::checkFolder(std::string* error) {
  if (std::string why; !ensureDir(&why)) {
    setError(error, why);
    return false;
  }
  std::string temp;
  // Creating a real file tests what a save needs, which the folder's mode bits alone would not
  // show, as on a read-only file system.
  Fd fd(createTemp("folder-check", 0600, temp));
  if (fd.get() < 0) {
    setError(error, "cannot write in the save folder " + dir_ + ": " + errnoText(errno));
    return false;
  }
  ::unlink(temp.c_str());
  return true;
}

bool TableStore::writeAtomically(const std::string& name, const std::string& text, bool privateFile,
                                 std::string* error) {
  const std::string target = dir_ + "/" + name;  // a table name, or the pending record
  std::string temp;
  const int fdNumber = createTemp(name, privateFile ? 0600 : 0644, temp);
  if (fdNumber < 0) {
    setError(error, "cannot save " + name + ": cannot create a file in " + dir_ + ": " + errnoText(errno));
    return false;
  }
  Fd fd(fdNumber);
  const auto fail = [&](const char* step) {
    const int err = errno;
    unlinkStep(temp);
    setError(error, "cannot save " + name + ": " + step + ": " + errnoText(err));
    return false;
  };
  if (!writeAll(fd.get(), text)) return fail("write failed");
  if (fsyncStep(fd.get()) != 0) return fail("flush failed");
  if (fd.close() != 0) return fail("close failed");
  if (renameStep(temp, target) != 0) return fail("replacing the old file failed");
  syncDir(dir_);
  return true;
}

// Null passes, since it saves nothing; a string, number or boolean does not. recover puts the
// entries of a record through the same test.
std::string TableStore::refusal(const std::string& name, const nlohmann::json& table) const {
  if (std::string why = checkName(name); !why.empty()) return "cannot save: " + why;
  if (!table.is_null() && !isTable(table)) return "cannot save " + name + ": only an object or an array is a table";
  if (notKeptAside_.count(name))
    return "cannot save " + name + ": the damaged file could not be kept aside, so it is not written over in this run";
  return "";
}

bool TableStore::writeTable(const TableWrite& write, std::string* error) {
  std::string text;
  try {
    // Bad UTF-8 is replaced and does not throw. A failure that remains is reported here, unlike in
    // json::encode, whose fallback "null" would be saved as nothing and lose the table.
    text = write.table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    setError(error, "cannot save " + write.name + ": " + e.what());
    return false;
  }
  text += '\n';
  return writeAtomically(write.name, text, write.privateFile, error);
}

bool TableStore::save(const std::string& name, const nlohmann::json& table, std::string* error,
                      bool privateFile) {
  // Going through saveTogether makes a single save, too, finish an earlier pending change first.
  return saveTogether({{name, table, privateFile}}, error);
}

bool TableStore::saveNothing(const std::string& name, std::string* error, bool privateFile) {
  return save(name, nullptr, error, privateFile);
}

bool TableStore::saveTogether(const std::vector<TableWrite>& writes, std::string* error) {
  // The whole list is checked before anything is written, so one refused table leaves the others
  // untouched as well.
  for (const TableWrite& w : writes) {
    if (std::string why = refusal(w.name, w.table); !why.empty()) {
      setError(error, why);
      return false;
    }
  }
  if (std::string why; !ensureDir(&why)) {
    std::string names;
    for (const TableWrite& w : writes) names += (names.empty() ? "" : " and ") + w.name;
    setError(error, "cannot save " + names + ": " + why);
    return false;
  }
  // An unfinished earlier change goes first: written after this one, it would undo it.
  if (!finishPending(error)) return false;
  // One table needs no record, because its rename is already all or nothing. An empty list
  // succeeds once the folder exists and nothing is pending.
  if (writes.size() <= 1) return writes.empty() || writeTable(writes.front(), error);
  nlohmann::json record = nlohmann::json::object();
  for (const TableWrite& w : writes) {
    record[w.name] = w.table;
    // The first push_back turns the missing entry into an array, giving for example
    // {".private":["b"],"a":{},"b":[]}. The key cannot clash with a table, whose name may not
    // start with '.'.
    if (w.privateFile) record[kPrivateKey].push_back(w.name);
  }
  // Private whatever it holds: it may hold a login.
  if (!writeAtomically(pendingFile, json::encode(record) + "\n", true, error)) return false;
  // Set only once the record is on disk; if writing the record fails, no table has changed and
  // there is nothing to finish.
  pending_ = writes;
  return finishPending(error);
}

bool TableStore::finishPending(std::string* error) {
  if (pending_.empty()) return true;
  for (const TableWrite& w : pending_)
    if (!writeTable(w, error)) return false;
  const std::string record = dir_ + "/" + pendingFile;
  if (unlinkStep(record) != 0 && errno != ENOENT) {
    setError(error, "cannot remove " + record + ": " + errnoText(errno));
    return false;
  }
  syncDir(dir_);
  pending_.clear();
  return true;
}

void TableStore::removeStaleTemporaries() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string file = entry.path().filename().string();
    const std::optional<std::uint64_t> owner = temporaryOwner(file);
    if (!owner || processIsAlive(*owner) || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    if (unlinkStep(entry.path().string()) == 0)
      log::info("store", "removed " + file + ", left behind by an earlier run");
    else
      log::warn("store", "cannot remove " + file + ", left behind by an earlier run: " + errnoText(errno));
  }
}

void TableStore::recover() {
  if (dir_.empty()) return;
  removeStaleTemporaries();
  const std::string record = dir_ + "/" + pendingFile;
  const files::ReadResult file = files::readRegularFile(record);
  if (file.status == files::ReadStatus::Absent) return;
  std::string why = "is no record of a change";
  std::optional<nlohmann::json> value = file.status == files::ReadStatus::Read ? json::decode(file.text, &why)
                                                                               : std::nullopt;
  if (file.status == files::ReadStatus::Refused) why = "cannot be read (it " + file.error + ")";
  std::vector<TableWrite> writes;
  bool whole = value && value->is_object();
  if (whole) {
    const nlohmann::json privateNames = value->value(kPrivateKey, nlohmann::json::array());
    for (const auto& [name, table] : value->items()) {
      if (name == kPrivateKey) continue;
      const bool privateFile = privateNames.is_array() &&
                               std::find(privateNames.begin(), privateNames.end(), name) != privateNames.end();
      whole = whole && refusal(name, table).empty();
      writes.push_back({name, table, privateFile});
    }
  }
  if (!whole || writes.empty()) {
    log::warn("store", record + " " + why + "; dropped, the change it began is lost");
    unlinkStep(record);
    syncDir(dir_);
    return;
  }
  std::string names;
  for (const TableWrite& w : writes) names += (names.empty() ? "" : ", ") + w.name;
  pending_ = std::move(writes);
  std::string error;
  if (finishPending(&error))
    log::info("store", "finished the change of " + names + " that an earlier run began");
  else
    log::warn("store", "cannot finish the change of " + names + " that an earlier run began: " + error);
}

LoadResult TableStore::loadDetailed(const std::string& name) {
  LoadResult result;
  if (std::string why = checkName(name); !why.empty()) {
    result.status = LoadStatus::Corrupt;
    result.error = "cannot load: " + why;
    return result;
  }
  const files::ReadResult file = files::readRegularFile(pathOf(name));
  // The result starts out as Absent, so it is returned as it is.
  if (file.status == files::ReadStatus::Absent) return result;
  if (file.status == files::ReadStatus::Refused) {
    result.status = LoadStatus::Corrupt;
    result.error = "cannot read " + pathOf(name) + ": it " + file.error;
    return result;
  }
  std::string why;
  std::optional<nlohmann::json> value = json::decode(file.text, &why);
  if (!value) {
    result.status = LoadStatus::Corrupt;
    result.error = pathOf(name) + " " + why;
  } else if (value->is_null()) {
    result.status = LoadStatus::Nothing;
  } else if (!isTable(*value)) {
    result.status = LoadStatus::Corrupt;
    result.error = pathOf(name) + " holds no table";
  } else {
    result.status = LoadStatus::Table;
    result.table = std::move(*value);
  }
  return result;
}

std::optional<nlohmann::json> TableStore::load(const std::string& name) {
  LoadResult result = loadDetailed(name);
  if (result.status == LoadStatus::Table) return std::move(result.table);
  if (result.status == LoadStatus::Corrupt) {
    // A refused name also arrives here as Corrupt; keepAside then gives "" and touches no file.
    const std::string aside = keepAside(name);
    log::warn("store", result.error + (aside.empty() ? "" : "; kept as " + aside));
  }
  return std::nullopt;
}

std::string TableStore::keepAside(const std::string& name, bool privateFile) {
  const std::string path = pathOf(name);
  if (path.empty() || !exists(path)) return "";
  // The copies there are, oldest first.
  const std::string prefix = name + ".bad-";
  std::vector<std::uint64_t> copies;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.compare(0, prefix.size(), prefix) != 0) continue;
    if (auto n = number(std::string_view(file).substr(prefix.size()))) copies.push_back(*n);
  }
  std::sort(copies.begin(), copies.end());
  const std::uint64_t next = copies.empty() ? 1 : copies.back() + 1;
  // Room for the new copy. A copy that cannot be removed (a folder kept aside) stays.
  for (size_t i = 0; i < copies.size(); ++i) {
    const std::string copy = path + ".bad-" + std::to_string(copies[i]);
    if (i + keptCopies <= copies.size())
      unlinkStep(copy);
    else if (privateFile)
      makePrivate(copy);  // an older build kept copies with the mode they had
  }
  // Private before it moves, so that no copy of a login is ever readable by others.
  if (privateFile) makePrivate(path);
  const std::string aside = path + ".bad-" + std::to_string(next);
  const int err = exists(aside) ? EEXIST : renameStep(path, aside) != 0 ? errno : 0;
  if (err != 0) {
    notKeptAside_.insert(name);
    log::warn("store", "cannot keep " + path + " aside: " + errnoText(err) + "; it is not written over in this run");
    return "";
  }
  syncDir(dir_);
  return aside;
}

}  // namespace engine
