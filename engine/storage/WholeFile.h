#pragma once
// Writing a whole file that is read by people or other programs (a screenshot, a dump),
// with every failure reported: a full disk shows only at a write, a flush or the close.
#include <string>
#include <string_view>

namespace engine {

// Writes all of `bytes` to `fd`, again after an interrupted write; false with errno set.
bool writeAll(int fd, std::string_view bytes);

// Replaces the file at `path` with `bytes`, flushed to disk. On failure gives false with
// *error naming the file and the cause, and removes what it left of a regular file.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace engine
