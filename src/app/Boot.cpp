/*
 * Hands the App straight to main_::launch, which does the start-up.
 */
#include "app/Boot.h"

#include "app/main.h"

namespace game {

void boot(engine::App& app) { main_::launch(app); }

}  // namespace game
