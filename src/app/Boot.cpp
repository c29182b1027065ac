#include "app/Boot.h"

namespace game {

// Nothing to start yet: the stage stays empty until the game's modules land.
void boot(engine::App&) {}

}  // namespace game
