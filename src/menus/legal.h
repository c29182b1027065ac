#pragma once
// legal: the legal overlay. It shows the game's privacy policy in a scrolling sheet and
// offers one action, erasing the player's game data on this device, through a small pop-up
// below the sheet: the erase question ("Erase", "Cancel"), then the after-erase message
// ("OK"). Shown modal from the settings overlay, built afresh on each visit
// (SceneLife::perVisit).
//
// While it is built it answers the hooks popUpVisibility1 (the question) and
// popUpVisibility2 (the message) of state/hooks.h; once it has gone they do nothing.
#include <string>
#include <string_view>
#include <vector>

namespace legal {

// The privacy policy, a text asset.
inline constexpr const char* policyFile = "text/privacy_policy.txt";

// Registers the overlay under its scene name, "legal".
void registerScene();

// The policy cut at each line break, from the start until nothing is left: every line, an
// empty one too, is one entry; a break at the very end starts no further line, and the
// carriage return of a CRLF break is dropped.
std::vector<std::string> policyLines(std::string_view text);

}  // namespace legal
