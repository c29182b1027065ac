#pragma once
// Passwords, tokens and ids. Passwords are kept only as salted slow hashes (Argon2id through
// libsodium); session and access tokens are random and kept only as their digests, so the
// database holds nothing a log-in can be made from.
#include <string>
#include <string_view>

namespace backend::secrets {

// The stored form of a password: salt, cost and hash in one text.
std::string hashPassword(std::string_view password);
// True when the password matches the stored form. With no stored form (an unknown user) it
// still spends the time of one check, so an answer does not tell which users exist.
bool verifyPassword(const std::string* stored, std::string_view password);

// A new token: 32 random bytes as 64 hexadecimal digits.
std::string newToken();
// What the database keeps of a token: its unkeyed BLAKE2b digest, in hexadecimal.
std::string digest(std::string_view token);
// A new object id: 16 random bytes in the 8-4-4-4-12 form, upper-case hexadecimal.
std::string newId();

// Compares two texts in a time that does not depend on where they differ.
bool sameText(std::string_view a, std::string_view b);

}  // namespace backend::secrets
