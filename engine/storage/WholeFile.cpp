/*
 * Writes bytes to a descriptor in full, and replaces a regular file in place. writeWholeFile
 * checks the kind of file before and after opening it, empties it, passes the descriptor to
 * writeAll, then flushes and closes. The old content is gone once the truncation succeeds, so a
 * later failure unlinks the path and does not restore it.
 */
#include "engine/storage/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Files.h"

namespace engine {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take fewer bytes than asked: if 4 of 10 are taken, the next pass offers the
    // remaining 6.
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
  const auto refuse = [&](const std::string& why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  const auto notRegular = [&](mode_t mode) {
    return refuse(std::string("it is ") + files::kindOf(mode) + ", not a regular file");
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notRegular(st.st_mode);
  // O_NONBLOCK: should a FIFO take the file's place meanwhile, opening it does not wait for
  // a reader; nothing is truncated before the file is known to be regular.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return refuse(errno == ENXIO ? "it is a FIFO, not a regular file" : std::strerror(errno));
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const mode_t mode = st.st_mode;
    ::close(fd);
    return notRegular(mode);
  }
  const char* failed = nullptr;
  // Copied at the failing step, because the close and unlink further down can change errno.
  int err = 0;
  if (::ftruncate(fd, 0) != 0) {
    failed = "truncating the old file failed", err = errno;
  } else if (!writeAll(fd, bytes)) {
    failed = "write failed", err = errno;
  } else if (::fsync(fd) != 0) {
    failed = "flush failed", err = errno;
  }
  // The close runs after a failure too, but its own error counts only when nothing failed earlier,
  // so the message names the first cause.
  if (::close(fd) != 0 && !failed) failed = "close failed", err = errno;
  if (!failed) return true;
  ::unlink(path.c_str());
  return refuse(std::string(failed) + ": " + std::strerror(err));
}

}  // namespace engine
