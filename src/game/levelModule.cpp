/*
 * Answers layout questions by run number, empties a level's per-run state, and keeps the registry
 * that makes level modules on demand. The registry owns each module and load hands out a plain
 * pointer, so the same module serves run after run and depends on removeScene to start fresh.
 */
#include "game/levelModule.h"

#include <stdexcept>

#include "game/gameGlobals.h"
#include "game/levelCreate.h"
#include "state/perLaunch.h"

// Runs count from 1, so run 3 reads index 2; a run outside a filled table throws.
double LevelLayout::gapAfter(int i) const {
  return spaceBetPlatformTbl.empty() ? 80 : spaceBetPlatformTbl.at(size_t(i - 1));
}

// Not for an empty slot, which would look up tile type 0. The height table must be set.
double LevelLayout::surface(const PieceSlot& slot) const {
  if (slot.special()) return obstaclePointFromBottom->piece(slot.piece).front();
  return obstaclePointFromBottom->tile(slot.tile);
}

double LevelLayout::startSurface() const {
  return mid(1) != 0 ? obstaclePointFromBottom->tile(mid(1)) : surface(left(1));
}

// Unlike the start, this has no fallback, so the last run needs a mid type.
double LevelLayout::finishSurface() const { return obstaclePointFromBottom->tile(mid(runs())); }

LevelModule::~LevelModule() = default;

LevelRef::LevelRef(LevelModule* module) : module_(module) {
  if (module) life_ = module->life_.token;
}

void LevelModule::removeBodyOfPlatform() { levelCreate::removeBody(); }

// Drops references only; the display objects belong to their groups.
void LevelModule::removeScene() {
  totalDistance = 100;
  for (auto* list : {&bg, &bgElementBack, &bgElementFront, &cloud, &bat, &ghost, &top_p_left, &top_p_right,
                     &obstacleTbl})
    list->clear();
  for (auto* byRun : {&p_left, &p_right, &p_left_shadow, &p_right_shadow, &sapceRect}) byRun->clear();
  p_mid.clear();
  p_mid_shadow.clear();
  top_p_mid.clear();
  for (auto* stars : {&star_2nd_jump, &star_infinite_jump, &star_activate_platform, &portal_platform})
    stars->clear();
  teleportation_platform.clear();
  groupTbl.clear();
  topGroupTbl.clear();
  waterImg.reset();
  rocket.reset();
  cat_glass.reset();
  createRainbow.reset();
}

namespace levels {
namespace {

struct Registry {
  std::map<std::string, Factory, std::less<>> factories;
  std::map<std::string, std::unique_ptr<LevelModule>, std::less<>> loaded;
};

PerLaunch<Registry> registry_;
Registry& registry() { return registry_; }

}  // namespace

void registerLevel(std::string id, Factory factory) {
  Registry& r = registry();
  // Destroys the loaded module, so plain pointers from an earlier load become invalid.
  if (auto it = r.loaded.find(id); it != r.loaded.end()) r.loaded.erase(it);
  r.factories[std::move(id)] = std::move(factory);
}

bool isRegistered(std::string_view id) { return registry().factories.contains(id); }

LevelModule* load(std::string_view id) {
  Registry& r = registry();
  if (auto it = r.loaded.find(id); it != r.loaded.end()) return it->second.get();
  auto factory = r.factories.find(id);
  if (factory == r.factories.end()) return nullptr;
  return r.loaded.emplace(std::string(id), factory->second()).first->second.get();
}

}  // namespace levels
