#include "levels/levels.h"

#include "game/levelModule.h"
#include "levels/level01.h"

namespace levels {

void registerLevels() {
  registerLevel("level01", level01::make);
}

}  // namespace levels
