#pragma once
// connectionMenu: the e-mail account menu. A plate down the middle with three buttons in a
// column: the social sign-in (which does nothing here), the log-in form and the
// registration form. No screen of the game leads to it. Built afresh on each visit: it
// removes itself once it has hidden.
namespace connectionMenu {

// Registers the scene under its name, "connectionMenu".
void registerScene();

}  // namespace connectionMenu
