#include "engine/storage/TableStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/app/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/WholeFile.h"

namespace engine {
namespace {

constexpr int kMaxAsideCopies = 1000;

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
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// Reads the whole file; returns 0, or the errno of the open or read that failed.
int readAll(const std::string& path, std::string& out) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    out.append(buffer, size_t(n));
  }
}

// Makes the rename itself durable. Some file systems refuse fsync on a folder; the rename
// has then still happened, so that is no failure.
void syncDir(const std::string& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool isFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isTable(const nlohmann::json& value) { return value.is_object() || value.is_array(); }

}  // namespace

TableStore::TableStore(std::string dir) : dir_(std::move(dir)) {}

std::string TableStore::checkName(const std::string& name) {
  if (name.empty()) return "a table name must not be empty";
  if (name.find('/') != std::string::npos) return "table name \"" + name + "\" holds a '/'";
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
    if (::mkdir(p.c_str(), 0700) == 0 || errno == EEXIST || isFolder(p)) continue;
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
  const std::string target = pathOf(name);
  std::string temp;
  const int fdNumber = createTemp(name, privateFile ? 0600 : 0644, temp);
  if (fdNumber < 0) {
    setError(error, "cannot save " + name + ": cannot create a file in " + dir_ + ": " + errnoText(errno));
    return false;
  }
  Fd fd(fdNumber);
  const auto fail = [&](const char* step) {
    const int err = errno;
    ::unlink(temp.c_str());
    setError(error, "cannot save " + name + ": " + step + ": " + errnoText(err));
    return false;
  };
  if (!writeAll(fd.get(), text)) return fail("write failed");
  if (::fsync(fd.get()) != 0) return fail("flush failed");
  if (fd.close() != 0) return fail("close failed");
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("replacing the old file failed");
  syncDir(dir_);
  return true;
}

bool TableStore::save(const std::string& name, const nlohmann::json& table, std::string* error,
                      bool privateFile) {
  if (std::string why = checkName(name); !why.empty()) {
    setError(error, "cannot save: " + why);
    return false;
  }
  if (!table.is_null() && !isTable(table)) {
    setError(error, "cannot save " + name + ": only an object or an array is a table");
    return false;
  }
  std::string text;
  try {
    text = table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    setError(error, "cannot save " + name + ": " + e.what());
    return false;
  }
  text += '\n';
  if (std::string why; !ensureDir(&why)) {
    setError(error, "cannot save " + name + ": " + why);
    return false;
  }
  return writeAtomically(name, text, privateFile, error);
}

bool TableStore::saveNothing(const std::string& name, std::string* error) {
  return save(name, nullptr, error);
}

LoadResult TableStore::loadDetailed(const std::string& name) {
  LoadResult result;
  if (std::string why = checkName(name); !why.empty()) {
    result.status = LoadStatus::Corrupt;
    result.error = "cannot load: " + why;
    return result;
  }
  std::string text;
  if (const int err = readAll(pathOf(name), text); err != 0) {
    if (err == ENOENT || err == ENOTDIR) return result;  // Absent
    result.status = LoadStatus::Corrupt;
    result.error = "cannot read " + pathOf(name) + ": " + errnoText(err);
    return result;
  }
  std::optional<nlohmann::json> value = json::decode(text);
  if (!value) {
    result.status = LoadStatus::Corrupt;
    result.error = pathOf(name) + " is not valid JSON";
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
    const std::string aside = keepAside(name);
    log::warn("store", result.error + (aside.empty() ? "" : "; kept as " + aside));
  }
  return std::nullopt;
}

std::string TableStore::keepAside(const std::string& name) {
  const std::string path = pathOf(name);
  if (path.empty() || !exists(path)) return "";
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    const std::string aside = path + ".bad-" + std::to_string(n);
    if (exists(aside)) continue;
    if (::rename(path.c_str(), aside.c_str()) != 0) {
      log::warn("store", "cannot keep " + path + " aside: " + errnoText(errno));
      return "";
    }
    syncDir(dir_);
    return aside;
  }
  log::warn("store", "cannot keep " + path + " aside: too many copies already");
  return "";
}

}  // namespace engine
