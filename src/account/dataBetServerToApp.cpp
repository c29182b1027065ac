#include "account/dataBetServerToApp.h"

#include "state/names.h"
#include "state/prop.h"

namespace dataBetServerToApp {
namespace {

// The login goes first: nothing re-creates it, so there is no saved login until the next
// sign-in (and the next launch saves it empty).
void forgetLogin() { prop::clear(prop::Table::loginDetails); }

void forgetFriendCode() { prop::reset(prop::Table::personalDetailTbl); }

// The tables with loaders, in the order of their loaders func1 .. func6.
void resetProgress() {
  for (prop::Table t :
       {prop::Table::purchase, prop::Table::level_data, prop::Table::save_complete_level,
        prop::Table::game_data, prop::Table::personalDetailTbl, prop::Table::saveTblIdDetails}) {
    prop::reset(t);
  }
}

}  // namespace

void resetDataAfterLogout(std::string_view mode) {
  forgetLogin();
  if (mode == "logout") {
    forgetFriendCode();
    return;
  }
  resetProgress();
  prop::saveTempTbl["diffCredit"] = 0;
  prop::save(prop::Table::saveTempTbl);
  // Signed out: the profile overlay must offer the connect button again.
  shared::loginSuccess.set(false);
}

}  // namespace dataBetServerToApp
