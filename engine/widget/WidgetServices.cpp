/*
 * Keeps lendings as a stack linked through previous_, with lent pointing at the newest.
 */
#include <cassert>

#include "engine/widget/Widgets.h"

namespace engine {
namespace {
LentWidgetServices* lent = nullptr;
}  // namespace

LentWidgetServices::LentWidgetServices(WidgetServices services) : services_(services), previous_(lent) {
  lent = this;
}

LentWidgetServices::~LentWidgetServices() {
  assert(lent == this && "widget services are given back in the reverse order of their lending");
  // Uncovers the lending beneath, or null once the outermost one ends.
  lent = previous_;
}

std::optional<WidgetServices> widgetServices() {
  if (!lent) return std::nullopt;
  return lent->services_;
}

}  // namespace engine
