/*
 * Wraps libsodium for the work on passwords, tokens and ids. Functions that hash or draw random
 * bytes call ensureSodium first, and the password functions also hold one of two hash slots for as
 * long as a hash runs. Random bytes and digests leave as hexadecimal text through hex.
 */
#include "backend/Secrets.h"

#include <sodium.h>

#include <array>
#include <semaphore>
#include <stdexcept>

namespace backend::secrets {

namespace {

void ensureSodium() {
  // The static runs sodium_init once, even with several threads arriving together. It gives 1 when
  // the library was already started, so only a negative result is a failure.
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("libsodium cannot start");
}

// Each hash takes crypto_pwhash_MEMLIMIT_INTERACTIVE (64 MiB); a few at a time keep a burst
// of log-ins from taking the machine's memory.
std::counting_semaphore<2> hashSlots(2);

struct HashSlot {
  HashSlot() { hashSlots.acquire(); }
  ~HashSlot() { hashSlots.release(); }
};

std::string hex(const unsigned char* bytes, std::size_t size, bool upper) {
  static constexpr char lower[] = "0123456789abcdef";
  static constexpr char capital[] = "0123456789ABCDEF";
  const char* digits = upper ? capital : lower;
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string hashWithSlot(std::string_view password) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  HashSlot slot;
  if (crypto_pwhash_str(out.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  // libsodium ends the text with a zero byte, so the string stops there and not at the array's
  // full size.
  return out.data();
}

}  // namespace

std::string hashPassword(std::string_view password) {
  ensureSodium();
  return hashWithSlot(password);
}

bool verifyPassword(const std::string* stored, std::string_view password) {
  ensureSodium();
  if (!stored) {
    // Make the decoy before taking a slot: hashWithSlot takes one itself, and two threads, one
    // making the decoy and one waiting for it, could otherwise hold both slots and never go on.
    static const std::string decoy = hashWithSlot("decoy password");
    HashSlot slot;
    [[maybe_unused]] const int spent = crypto_pwhash_str_verify(decoy.c_str(), password.data(), password.size());
    return false;
  }
  HashSlot slot;
  return crypto_pwhash_str_verify(stored->c_str(), password.data(), password.size()) == 0;
}

std::string newToken() {
  ensureSodium();
  std::array<unsigned char, 32> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  return hex(bytes.data(), bytes.size(), false);
}

std::string digest(std::string_view token) {
  ensureSodium();
  std::array<unsigned char, crypto_generichash_BYTES> out;
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  return hex(out.data(), out.size(), false);
}

std::string newId() {
  ensureSodium();
  std::array<unsigned char, 16> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  const std::string digits = hex(bytes.data(), bytes.size(), true);
  // The 32 digits are cut at 8, 12, 16 and 20, which leaves 12 for the last group: 36 characters
  // with the dashes.
  return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" + digits.substr(16, 4) +
         "-" + digits.substr(20);
}

bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The empty case is answered first because an empty view may hold a null pointer.
  return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace backend::secrets
