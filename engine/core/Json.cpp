#include "engine/core/Json.h"

namespace engine::json {

std::optional<nlohmann::json> decode(std::string_view text, std::string* why) {
  const auto refuse = [why](std::string reason) -> std::optional<nlohmann::json> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (text.size() > maxBytes) return refuse("is longer than " + std::to_string(maxBytes) + " bytes");
  bool tooDeep = false;
  // The parser itself keeps its nesting on the heap; the callback sees the depth of each
  // array or object as it opens (0 for the outermost) and drops the first one too deep.
  const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                                  nlohmann::json&) {
    if (event != nlohmann::json::parse_event_t::object_start && event != nlohmann::json::parse_event_t::array_start)
      return true;
    if (depth < maxDepth) return true;
    tooDeep = true;
    return false;
  };
  try {
    // allow_exceptions = false: a parse error yields a "discarded" value instead of throwing.
    nlohmann::json value = nlohmann::json::parse(text, limitDepth, false);
    if (value.is_discarded()) return refuse("is not valid JSON");
    if (tooDeep) return refuse("is nested deeper than " + std::to_string(maxDepth) + " levels");
    return value;
  } catch (...) {
    // Only out-of-memory can still get here; the caller sees it as undecodable text.
    return refuse("is not valid JSON");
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
