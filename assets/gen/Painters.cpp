#include "Painters.h"

#include <map>

namespace artgen {

namespace {

std::map<std::string, Painter>& shelved() {
  static std::map<std::string, Painter> painters;
  return painters;
}

}  // namespace

PainterShelf::PainterShelf(std::initializer_list<std::pair<const char*, Painter>> painters) {
  for (const auto& [name, painter] : painters) shelved().emplace(name, painter);
}

Painter findPainter(const std::string& name) {
  static const std::map<std::string, Painter> table = {
      {"button", paintButton},
      {"panel", paintPanel},
      {"banner", paintBanner},
      {"credit_plate", paintCreditPlate},
      {"page", paintPage},
      {"splash_back", paintSplashBack},
      {"splash_title", paintSplashTitle},
      {"home_room", paintHomeRoom},
      {"loading", paintLoadingFrame},
      {"glitter", paintGlitterFrame},
      {"dots", paintDotsFrame},
      {"cat", paintCatFrame},
  };
  if (const auto it = table.find(name); it != table.end()) return it->second;
  const auto it = shelved().find(name);
  return it == shelved().end() ? nullptr : it->second;
}

}  // namespace artgen
