// The relay scenes: going to one leaves the current scene (which hides and removes itself),
// and the relay goes straight on to its target, which is then built afresh. A scene cannot
// be entered while it is current, so this is how a room is rebuilt; the relay's name also
// tells the target where the player came from (the rooms keep their music after a relay).
#include <array>
#include <memory>
#include <string_view>

#include "engine/app/App.h"
#include "engine/scene/SceneManager.h"
#include "kit/relayScenes.h"
#include "state/names.h"

namespace relayScenes {
namespace {

struct Relay {
  std::string_view name;
  std::string_view target;
};

constexpr std::array<Relay, 3> relays = {{
    {sceneName::reloadHome, sceneName::home},
    {sceneName::reloadBathroom, sceneName::bathroomScene},
    {sceneName::reloadScene, sceneName::gamePlay},
}};

// Draws nothing and holds nothing but its target's name.
class RelayScene : public engine::Scene {
 public:
  // Removed once it has hidden, so that it is built afresh at its next use.
  explicit RelayScene(std::string_view target) : engine::Scene(engine::SceneLife::perVisit), target_(target) {}

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    if (phase == engine::ScenePhase::Did) app().scenes().gotoScene(std::string(target_));
  }

 private:
  std::string_view target_;
};

}  // namespace

void registerScenes() {
  for (const Relay& r : relays)
    engine::app().scenes().registerScene(
        std::string(r.name), [target = r.target] { return std::make_unique<RelayScene>(target); });
}

}  // namespace relayScenes
