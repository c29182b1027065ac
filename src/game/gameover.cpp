#include "game/gameover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/widget/Widgets.h"
#include "kit/createWidget.h"
#include "kit/slideView.h"
#include "kit/sprites.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"

namespace gameover {
namespace {

using nlohmann::json;

// How near a whole number a quotient must come to be taken as that number: far below any
// share a course of a few thousand points and 7-point steps can give.
constexpr double wholeTolerance = 1e-9;

// Entry n (1-based) of a per-level list of game_data, raised to `value` when that beats it;
// a whole value is kept as a whole number, as the defaults are.
bool raise(json& gameData, const char* list, int n, double value) {
  json& entry = gameData[list][size_t(n - 1)];
  if (!(entry.get<double>() < value)) return false;
  if (value == std::trunc(value) && std::abs(value) < 1e15) entry = std::int64_t(value);
  else entry = value;
  return true;
}

// --- the display

const std::string gameOverFolder = "Images/game_over/";
const std::string howToPlayFolder = "Images/settings/gameplay_page/";

// (254, 166, 73): the percentage.
const engine::Color percentInk = engine::Color::rgb(254, 166, 73);

// The four how-to-play pages: sizes are shares of the blue panel's width (the height 0.56 of
// the picture's own width); page 1 stands 20 points above the blue panel's centre, the
// others a further H_ * 0.12 above and 10 points left.
struct PageRow {
  const char* file;
  double widthOfPanel;
  double x;
  double dyOfH;
};
constexpr std::array<PageRow, 4> pageRows = {{
    {"pg1.png", 0.7, 0, 0},
    {"pg2.png", 1.7, -10, -0.12},
    {"pg3.png", 1.7, -10, -0.12},
    {"pg4.png", 1.7, -10, -0.12},
}};

std::string imageOf(std::string_view name, std::string_view suffix = "") {
  return gameOverFolder + std::string(name) + std::string(suffix) + ".png";
}

class GameOverOverlay : public engine::Scene {
 public:
  GameOverOverlay() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams& params) override {
    const bool finished = params.value("screen", "") == "Welldone";
    const double distance = params.value("distance", 0.0);
    const int level = shared::selectLevel.get();
    const Result result = resultOf(finished, distance, shared::totalLevelDistance.get());
    saveRun(level, finished, distance, result);
    showResult(finished, level, result);
    infoGroup_ = createInfo();
    infoGroup_->isVisible = false;
  }

  void hide(engine::ScenePhase phase) override {
    if (phase != engine::ScenePhase::Will) return;
    createWidget::callOffRun(*this);
    for (const auto& [id, cat] : sprites::cat)
      if (cat) cat->isVisible = false;
  }

  // true: the panel hides and the buttons work; false: the reverse.
  void setButtonsOn(bool on) {
    if (infoGroup_) infoGroup_->isVisible = !on;
    for (engine::Button* b : buttons_) b->setEnabled(on);
  }

 private:
  void showResult(bool finished, int level, const Result& result) {
    engine::Group& v = view();
    engine::Rectangle* veil = engine::newRect(v, W_ / 2, H_ / 2, W_, H_);
    veil->fill = {0, 0, 0, 1};
    veil->alpha = 0.5;

    const double titleW = W_ * 0.6, titleH = W_ * 0.12, titleTop = 30;
    engine::newImage(v, imageOf(finished ? "well_done" : "game_over"), W_ / 2, titleTop + titleH / 2, titleW,
                     titleH)
        ->id = "resultTitle";

    engine::Text* percent =
        engine::newText(v, std::to_string(result.percent) + "%", W_ / 2, titleTop + titleH + 10, newFontSemiBold, 50);
    percent->anchorY = 0;
    percent->color = percentInk;
    percent->id = "resultPercent";

    const double wonW = W_ * 0.4, wonH = W_ * 0.076, wonTop = percent->y + percent->height() + 30;
    engine::newImage(v, imageOf("you_won"), W_ / 2, wonTop + wonH / 2, wonW, wonH);

    // The coin and, 20 points to its right, the credits: the row centred as a whole.
    const double coinSize = 30, gap = 20, rowY = wonTop + wonH + 10 + coinSize / 2;
    engine::Text* credits = engine::newText(v, std::to_string(result.credits), 0, rowY, newFontSemiBold, 30);
    credits->id = "resultCredits";
    credits->anchorX = 0;
    const double rowLeft = W_ / 2 - (coinSize + gap + credits->width()) / 2;
    engine::newImage(v, "Images/cat_page/coin.png", rowLeft + coinSize / 2, rowY, coinSize, coinSize);
    credits->x = rowLeft + coinSize + gap;

    const bool next = finished && level < int(prop::levelCount);
    for (const ButtonRow& row : buttons) {
      if (row.shown == Shown::afterFinishBelow11 && !next) continue;
      if (row.shown == Shown::otherwise && next) continue;
      buttons_.push_back(createWidget::newBtn(v, {.width = buttonSize, .height = buttonSize,
                                                  .image = imageOf(row.image),
                                                  .pressedImage = imageOf(row.image, "_pressed"),
                                                  .id = std::string(row.id), .x = row.xOfW * W_ + row.dx,
                                                  .y = row.yOfH * H_ + row.dy}));
    }
  }

  // The how-to-play panel, above everything else of the overlay.
  engine::Group* createInfo() {
    engine::Group* g = engine::newGroup(view());
    g->name = "infoGroup";
    const double bgW = W_ * 0.9, bgH = H_ * 0.9;
    const double bgLeft = W_ / 2 - bgW / 2, bgTop = H_ / 2 - bgH / 2;
    engine::newImage(*g, howToPlayFolder + "gameplay_bg.png", W_ / 2, H_ / 2, bgW, bgH);
    const double titleW = W_ * 0.4, titleH = W_ * 0.124, titleTop = bgTop + 10;
    engine::newImage(*g, howToPlayFolder + "gameplay_title.png", W_ / 2, titleTop + titleH / 2, titleW, titleH);
    const double blueW = W_ * 0.7, blueH = H_ * 0.6, blueY = titleTop + titleH + blueH / 2;
    engine::newImage(*g, howToPlayFolder + "blue_bg.png", W_ / 2, blueY, blueW, blueH);

    std::vector<engine::Group*> pages;
    const double firstY = blueY - 20;
    for (const PageRow& row : pageRows) {
      engine::Group* page = engine::newGroup(*g);
      const double w = blueW * row.widthOfPanel;
      engine::newImage(*page, howToPlayFolder + row.file, row.x, firstY + H_ * row.dyOfH, w, w * 0.56);
      pages.push_back(page);
    }
    slideView::new_(*this, *g, pages);

    createWidget::newBtn(*g, {.width = 50, .height = 50, .image = "Images/settings/exit_button.png",
                              .pressedImage = "Images/settings/exit_button_pressed.png", .id = "Info_Exit",
                              .x = bgLeft + 20, .y = bgTop + 20});
    return g;
  }

  engine::Group* infoGroup_ = nullptr;
  std::vector<engine::Button*> buttons_;
  HookBinding btnTouch_ = setBtnTouch.bind([this](bool on) { setButtonsOn(on); });
};

}  // namespace

Result resultOf(bool finished, double distance, double totalLevelDistance) {
  Result r;
  if (finished) {
    r.percent = 100;
  } else if (totalLevelDistance > 0 && distance > 0) {
    const double share = distance * 100 / totalLevelDistance;
    const double whole = std::round(share);
    const double up = std::abs(share - whole) <= wholeTolerance * std::max(1.0, whole) ? whole : std::ceil(share);
    r.percent = int(std::min(up, 100.0));
  }
  r.credits = r.percent / 10;
  return r;
}

void saveRun(int selectLevel, bool finished, double distance, const Result& result) {
  // One change: a crash leaves the run paid, its bests kept and its level checked and the
  // next one unlocked, all together or none of it.
  prop::Change change;
  change.addCredits(result.credits);
  if (selectLevel < 1 || selectLevel > int(prop::levelCount)) {
    engine::log::warn("gameover", "no level number " + std::to_string(selectLevel) + ": only the credits are kept");
    change.save();
    return;
  }
  // Each best on its own: the percentages also come from the backend's record (the
  // distances never do), and the course length follows the content height, so a run can
  // beat the best share without beating the best distance.
  const bool farther = raise(prop::game_data, "distances", selectLevel, distance);
  const bool larger = raise(prop::game_data, "distances_perc", selectLevel, result.percent);
  if (farther || larger) change.edit(prop::Table::game_data);
  if (finished) {
    change.edit(prop::Table::save_complete_level)[std::string(prop::levelId(size_t(selectLevel)))] = true;
    json& unlock = change.edit(prop::Table::level_data)["unlock"];
    if (selectLevel < int(prop::levelCount)) unlock[std::string(prop::levelId(size_t(selectLevel) + 1))] = true;
    unlock[std::string(prop::levelId(1))] = true;
  }
  change.save();
}

void registerScene() {
  engine::app().scenes().registerScene(sceneName::gameover, [] { return std::make_unique<GameOverOverlay>(); });
}

}  // namespace gameover
