#pragma once
// Reading a whole file that comes from outside the program: a saved table, the config file,
// a script. Only a regular file is read (a link to one is followed); a FIFO, a device, a
// socket or a folder is refused without waiting on it, and so is a file longer than the
// limit, so a name that points at /dev/zero or at a pipe nobody writes to can neither hang
// the launch nor fill the memory.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine::files {

// What a file of that mode is, for a message: "a folder", "a FIFO", "a character device"...
const char* kindOf(mode_t mode);

inline constexpr std::size_t maxReadBytes = std::size_t(1) << 20;  // 1 MiB

enum class ReadStatus {
  Read,     // see ReadResult::text
  Absent,   // no such file (or a part of the path is no folder)
  Refused,  // see ReadResult::error
};

struct ReadResult {
  ReadStatus status = ReadStatus::Absent;
  std::string text;   // the whole file, when Read
  // Unless Read, what is wrong, to follow "it": "does not exist", "is a FIFO, not a regular
  // file", "is longer than 1048576 bytes", "cannot be opened: Permission denied".
  std::string error;
};

// Reads the regular file at `path`, at most `limit` bytes. Never blocks on the file and never
// reads more than limit + 1 bytes. The error names no path: callers put it after their own.
ReadResult readRegularFile(const std::string& path, std::size_t limit = maxReadBytes);

}  // namespace engine::files
