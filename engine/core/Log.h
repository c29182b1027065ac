#pragma once
// Console diagnostics. Everything a service wants a person to read goes through here, so
// that one place decides what reaches stderr and what is redacted.
#include <string>
#include <string_view>

namespace engine::log {

// Writes "[area] message" to stderr unless logging is quiet (tests set it quiet).
void info(std::string_view area, std::string_view message);
void warn(std::string_view area, std::string_view message);

// Quiet mode keeps info lines off the console; warnings still show.
void setQuiet(bool quiet);

// Removes secrets from text meant for a log: values of query parameters and headers
// named like a token or key, and long hexadecimal/UUID-like runs inside addresses.
std::string redact(std::string_view text);

// `text` with every byte that is not printable ASCII (and the backslash) written as \xNN,
// so that no outside input reaches a console raw; quoted() puts it between single quotes.
std::string printable(std::string_view text);
std::string quoted(std::string_view text);

}  // namespace engine::log
