#include "Painters.h"

#include <map>

namespace artgen {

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
  const auto it = table.find(name);
  return it == table.end() ? findRunPainter(name) : it->second;
}

}  // namespace artgen
