#pragma once
// JSON text in and out, for saved tables, the config file, backend bodies and script values.
// Neither call throws: bad input is an answer, not an exception, so a damaged file or a stray
// server reply never ends a frame.
//
// decode is the one way in for JSON that comes from outside the program. It refuses text
// longer than maxBytes and values nested deeper than maxDepth arrays and objects: no format
// of the game comes near either, and a value nested a hundred thousand deep would later
// overflow the stack of whatever walks it recursively (the writer among them).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

inline constexpr std::size_t maxBytes = std::size_t(1) << 20;  // 1 MiB
inline constexpr int maxDepth = 32;                            // arrays and objects within each other

// Parses one JSON value. Text that is not valid JSON (a syntax error, trailing garbage,
// invalid UTF-8 in a string, empty text), is longer than maxBytes or nests deeper than
// maxDepth gives nullopt, and *why (when given) says which. The text "null" gives a null value.
std::optional<nlohmann::json> decode(std::string_view text, std::string* why = nullptr);

// Compact JSON text. Strings holding invalid UTF-8 are written with each bad byte replaced
// by U+FFFD, so the result always decodes again.
std::string encode(const nlohmann::json& value);

}  // namespace engine::json
