#pragma once
// A stand-in for the game scene, for the tests of the level selection and the results: a
// run that does what the game scene promises its neighbours and nothing else. It reads
// selectLevel and selectCat when it is built, sets totalLevelDistance as a level does,
// borrows the chosen cat (visible, on "RunRightInfinite"), removes the loading splash as the
// cat's first landing does, and, when the test has given it an outcome, shows "gameover"
// 1,000 ms after it has shown, modal, with `screen` and `distance`. As it hides it gives
// the cat back hidden at scale 1 on "Sit" into catGlobalGroup.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "gameHarness.h"
#include "kit/sprites.h"
#include "state/names.h"

namespace gametest {

struct Runs {
  struct Run {
    int level;
    std::string cat;
  };
  std::vector<Run> started;  // one per build, in order
  double course = 3000;      // the totalLevelDistance each run sets
  std::string screen;        // "" no results; "Welldone" or "GameOver"
  double distance = 0;       // handed to the results

  void install(engine::SceneManager& scenes);
};

class RunStandInScene : public engine::Scene {
 public:
  explicit RunStandInScene(Runs& runs) : engine::Scene(engine::SceneLife::perVisit), runs_(runs) {}

  void create(const engine::SceneParams&) override {
    runs_.started.push_back({shared::selectLevel.get(), shared::selectCat.get()});
  }

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    if (phase == engine::ScenePhase::Will) {
      auto it = sprites::cat.find(runs_.started.back().cat);
      if (it != sprites::cat.end()) {
        cat_ = it->second;
        view().insert(cat_.get());
        cat_->isVisible = true;
        cat_->xScale = cat_->yScale = 0.5;
        cat_->setSequence("RunRightInfinite");
        cat_->setPosition(100, H_ / 2);
      }
      return;
    }
    shared::totalLevelDistance.set(runs_.course);
    removeSplash();
    if (runs_.screen.empty()) return;
    timer(1000, [this](const engine::TimerEvent&) {
      engine::SceneOptions o;
      o.isModal = true;
      o.params = {{"screen", runs_.screen}, {"distance", runs_.distance}};
      app().scenes().showOverlay(sceneName::gameover, std::move(o));
    });
  }

  void hide(engine::ScenePhase phase) override {
    if (phase != engine::ScenePhase::Will || !cat_) return;
    cat_->setSequence("Sit");
    cat_->isVisible = false;
    cat_->xScale = cat_->yScale = 1;
    cat_->setPosition(0, 0);
    if (catGlobalGroup) catGlobalGroup->insert(cat_.get());
  }

 private:
  Runs& runs_;
  engine::Ref<engine::Sprite> cat_;
};

// A screenshot of what shows, <test temp folder>/<name>.png (its path printed for a look),
// and a check that every picture on the screen, hidden ones included, is in the art.
inline void shootScreen(et::Harness& h, const std::string& name) {
  const std::string png = ::testing::TempDir() + name + ".png";
  std::string error;
  EXPECT_TRUE(h.shot(png, &error)) << error;
  std::cout << "screenshot: " << png << "\n";
  EXPECT_EQ(missingImages(h, h.app().stage()), std::vector<std::string>{}) << name;
}

// No shared cat shows where nothing holds it: a cat left at the top of catGlobalGroup is
// hidden (a room's cats stand in its cat objects, the bar's in the bar).
inline void expectNoCatInACorner() {
  for (const auto& [id, cat] : sprites::cat) {
    if (cat && cat->parent() == catGlobalGroup.get()) {
      EXPECT_FALSE(cat->isVisible) << id << " shows in a corner";
    }
  }
}

inline void Runs::install(engine::SceneManager& scenes) {
  scenes.registerScene(sceneName::gamePlay, [this] { return std::make_unique<RunStandInScene>(*this); });
}

}  // namespace gametest
