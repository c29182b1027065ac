#pragma once
// dataBetServerToApp: maps between the saved tables of prop and the player's progress record
// on the backend. For now only the resets are here; nothing of them reaches the backend, so
// the record stays there and a later sign-in merges it back.
#include <string_view>

namespace dataBetServerToApp {

// mode "logout": forgets the login and the friend code; everything else stays.
// Any other mode (the erase): forgets the login; ownership, unlocks, completions, game data,
// the friend code and the record id return to their first-start defaults; diffCredit becomes
// 0 and the player is signed out (loginSuccess false). FirstTimePlay.json and save_data.json
// are left as they are.
void resetDataAfterLogout(std::string_view mode = {});

}  // namespace dataBetServerToApp
