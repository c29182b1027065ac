/*
 * Writes a file in place, without the table store's rename: writeWholeFile empties the target,
 * passes the bytes to writeAll and reports the first step that fails.
 */
#include "engine/storage/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the bytes: with 4 of 10 taken, the loop goes on with the other
    // 6.
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // A pipe or device may refuse fsync and must not be unlinked, so both are kept to regular files.
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const char* failed = nullptr;
  int err = 0;
  if (!writeAll(fd, bytes)) {
    failed = "write failed", err = errno;
  } else if (regular && ::fsync(fd) != 0) {
    failed = "flush failed", err = errno;
  }
  if (::close(fd) != 0 && !failed) failed = "close failed", err = errno;
  if (!failed) return true;
  if (regular) ::unlink(path.c_str());
  if (error) *error = "cannot write " + path + ": " + failed + ": " + std::strerror(err);
  return false;
}

}  // namespace engine
