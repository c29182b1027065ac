#pragma once
// createAccount: the e-mail registration form, "Create Account". "Submit" registers the
// typed user name as the e-mail address with the password ("Register"), when the password
// is at most 20 bytes long; a longer one gets "Your password is too long, 20 characters
// max" and nothing is sent. A registration does not log in. Only the account menu leads
// here. Built afresh on each visit: it removes itself once it has hidden.
#include <cstddef>

namespace createAccount {

// The longest password the form sends, in bytes (of UTF-8: "ü" takes two).
inline constexpr std::size_t maxPasswordBytes = 20;

// Registers the scene under its name, "createAccount".
void registerScene();

}  // namespace createAccount
