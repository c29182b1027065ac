/*
 * Finds the function that draws a picture by its name. A painter comes either from the fixed table
 * inside findPainter or from a shared map that PainterShelf objects fill while the program starts;
 * the table is searched first, then that map. A name used twice ends the program.
 */
#include "Painters.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace artgen {

namespace {

// A local static is made on first use, so a shelf built during start-up finds the map ready,
// whichever file is initialised first.
std::map<std::string, Painter>& shelved() {
  static std::map<std::string, Painter> painters;
  return painters;
}

// Two families that name a painter alike would otherwise draw with whichever came first.
[[noreturn]] void twoPainters(const std::string& name) {
  std::fprintf(stderr, "catgame_artgen: two painters are named \"%s\"\n", name.c_str());
  std::exit(1);
}

}  // namespace

PainterShelf::PainterShelf(std::initializer_list<std::pair<const char*, Painter>> painters) {
  for (const auto& [name, painter] : painters)
    if (!shelved().emplace(name, painter).second) twoPainters(name);
}

Painter findPainter(const std::string& name) {
  static const std::map<std::string, Painter> table = [] {
    std::map<std::string, Painter> own = {
      {"button", paintButton},
      {"panel", paintPanel},
      {"banner", paintBanner},
      {"credit_plate", paintCreditPlate},
      {"splash_back", paintSplashBack},
      {"splash_title", paintSplashTitle},
      {"home_room", paintHomeRoom},
      {"loading", paintLoadingFrame},
      {"glitter", paintGlitterFrame},
      {"dots", paintDotsFrame},
      {"cat", paintCatFrame},
    };
    // Checked once, on the first call, so the shelves must be filled by then.
    for (const auto& entry : shelved())
      if (own.count(entry.first)) twoPainters(entry.first);
    return own;
  }();
  if (const auto it = table.find(name); it != table.end()) return it->second;
  const auto it = shelved().find(name);
  return it == shelved().end() ? nullptr : it->second;
}

}  // namespace artgen
