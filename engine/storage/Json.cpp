#include "engine/storage/Json.h"

namespace engine::json {

std::optional<nlohmann::json> decode(std::string_view text) {
  try {
    // allow_exceptions = false: a parse error yields a "discarded" value instead of throwing.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (...) {
    // Only out-of-memory can still get here; the caller sees it as undecodable text.
    return std::nullopt;
  }
}

std::string encode(const nlohmann::json& value) {
  try {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    return "null";
  }
}

}  // namespace engine::json
