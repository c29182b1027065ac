#pragma once
// Writing a whole file that is read by people or other programs (a screenshot, a dump),
// with every failure reported: a full disk shows only at a write, a flush or the close.
// Only a regular file is written (a link to one is followed); a FIFO, a device, a socket
// or a folder is refused without waiting on it, as files::readRegularFile refuses them.
#include <string>
#include <string_view>

namespace engine {

// Writes all of `bytes` to `fd`, again after an interrupted write; false with errno set.
bool writeAll(int fd, std::string_view bytes);

// Replaces the regular file at `path` with `bytes`, flushed to disk, or makes it. On failure
// gives false with *error naming the file and the cause ("it is a FIFO, not a regular
// file"), and removes what it left of the file.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace engine
