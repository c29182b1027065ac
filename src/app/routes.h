#pragma once
// routes: the one table of player actions. Every button id the game's screens carry and
// what its release does; the back key (app/main.h) takes its actions from the same rows.
//
// Buttons reach it through createWidget::dispatch (launch installs act there), so the kit
// that makes the buttons knows nothing of the menus and accounts the actions call into.
#include <array>
#include <string>
#include <string_view>

namespace routes {

struct Route {
  std::string_view id;
  void (*action)();
};
extern const std::array<Route, 31> table;

// Acts on a button id as its release does. Ids that are not in the table do nothing.
void act(const std::string& id);

// The reward for the first visit of the game's social page.
inline constexpr int likeReward = 500;

}  // namespace routes
