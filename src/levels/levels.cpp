/*
 * Ties each level id to the factory that makes its module, so a level can be picked by a string at
 * run time; nothing here keeps state of its own.
 */
#include "levels/levels.h"

#include "game/levelModule.h"
#include "levels/level01.h"
#include "levels/level02.h"
#include "levels/level03.h"
#include "levels/level04.h"
#include "levels/level05.h"
#include "levels/level06.h"
#include "levels/level07.h"
#include "levels/level08.h"
#include "levels/level09.h"
#include "levels/level10.h"
#include "levels/level11.h"

namespace levels {

// Each make is handed over uncalled, so these lines build no level themselves.
void registerLevels() {
  registerLevel("level01", level01::make);
  registerLevel("level02", level02::make);
  registerLevel("level03", level03::make);
  registerLevel("level04", level04::make);
  registerLevel("level05", level05::make);
  registerLevel("level06", level06::make);
  registerLevel("level07", level07::make);
  registerLevel("level08", level08::make);
  registerLevel("level09", level09::make);
  registerLevel("level10", level10::make);
  registerLevel("level11", level11::make);
}

}  // namespace levels
