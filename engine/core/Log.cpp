/*
 * Writes console messages to stderr and prepares text for them. Quiet mode silences info but not
 * warn. Neither applies redact, printable or quoted itself, so a caller passes text through them
 * first.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <regex>

namespace engine::log {
namespace {
bool quietMode = false;
}

void setQuiet(bool quiet) { quietMode = quiet; }

void info(std::string_view area, std::string_view message) {
  if (quietMode) return;
  // A string_view need not end in a null, so its length goes in as the precision.
  std::fprintf(stderr, "[%.*s] %.*s\n", int(area.size()), area.data(), int(message.size()), message.data());
}

void warn(std::string_view area, std::string_view message) {
  std::fprintf(stderr, "[%.*s] warning: %.*s\n", int(area.size()), area.data(), int(message.size()),
               message.data());
}

std::string redact(std::string_view text) {
  // Identifier-like runs (the backend's 36-character ids and keys, session tokens) and
  // the values of fields named like secrets.
  static const std::regex uuid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
  // Group 1 holds the field name, separator and opening quote, which the replacement keeps:
  // "token=abc" becomes "token=<redacted>".
  static const std::regex field(
      "((?:user-token|token|secret|key|password|access_token|accessToken)\"?\\s*[:=]\\s*\"?)[^\"&,;\\s}]+",
      std::regex::icase);
  static const std::regex tokenPath("(isvalidusertoken/)[^/?\\s\"]+");
  std::string out(text);
  out = std::regex_replace(out, uuid, "<redacted>");
  out = std::regex_replace(out, field, "$1<redacted>");
  out = std::regex_replace(out, tokenPath, "$1<redacted>");
  return out;
}

}  // namespace engine::log

namespace engine::log {

std::string printable(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : text) {
    // The backslash is escaped too, so a literal "\x0a" in the text cannot pass for an escaped
    // newline. The unsigned char keeps bytes from 0x80 up from indexing hex negatively.
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += char(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  return out;
}

std::string quoted(std::string_view text) { return "'" + printable(text) + "'"; }

}  // namespace engine::log
