#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine::files {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

namespace {

ReadResult refused(std::string why) {
  ReadResult r;
  r.status = ReadStatus::Refused;
  r.error = std::move(why);
  return r;
}

std::string tooLong(std::size_t limit) { return "is longer than " + std::to_string(limit) + " bytes"; }

}  // namespace

ReadResult readRegularFile(const std::string& path, std::size_t limit) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {ReadStatus::Absent, "", "does not exist"};
    return refused(std::string("cannot be opened: ") + std::strerror(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refused(std::string("is ") + kindOf(st.st_mode) + ", not a regular file");
  if (st.st_size < 0 || std::size_t(st.st_size) > limit) return refused(tooLong(limit));
  // The size is only a hint (files under /proc report 0, a file may grow): read until the
  // end, or until one byte past the limit shows that the file is too long.
  ReadResult r;
  r.status = ReadStatus::Read;
  r.text.reserve(std::size_t(st.st_size));
  char buffer[16 * 1024];
  for (;;) {
    const std::size_t want = std::min(sizeof buffer, limit + 1 - r.text.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n == 0) return r;
    if (n < 0) {
      if (errno == EINTR) continue;
      return refused(std::string("cannot be read: ") + std::strerror(errno));
    }
    r.text.append(buffer, std::size_t(n));
    if (r.text.size() > limit) return refused(tooLong(limit));
  }
}

}  // namespace engine::files
