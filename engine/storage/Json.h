#pragma once
// JSON text in and out, for saved tables and backend bodies. Neither call throws: bad input
// is an answer, not an exception, so a damaged file or a stray server reply never ends a frame.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

// Parses one JSON value. Text that is not valid JSON (a syntax error, trailing garbage,
// invalid UTF-8 in a string, empty text) gives nullopt. The text "null" gives a null value.
std::optional<nlohmann::json> decode(std::string_view text);

// Compact JSON text. Strings holding invalid UTF-8 are written with each bad byte replaced
// by U+FFFD, so the result always decodes again.
std::string encode(const nlohmann::json& value);

}  // namespace engine::json
