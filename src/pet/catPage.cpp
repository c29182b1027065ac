/*
 * Builds a page with a fixed backdrop and a scrolling grid of cats and items beside a draggable
 * scroll bar. The layout is made in create, the grid is filled once the page is shown, and the
 * shared cat sprites go back as it starts to hide. The list's offset and the pointer's y describe
 * the same position, tied together by factor_, and pointerFree_ decides which one leads. A free
 * pointer is moved from the list each frame; a held pointer scrolls the list from its touch
 * listener. enabled_ gates both directions.
 */
#include "pet/catPage.h"

#include <algorithm>
#include <memory>
#include <string>

#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/tables.h"
#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/widget/Widgets.h"
#include "kit/createWidget.h"
#include "kit/sprites.h"
#include "pet/catsItemsModule.h"

namespace catPage {
namespace {

constexpr double titleWidth = 200, titleHeight = 62;
constexpr double pointerWidth = 30, pointerHeight = 22.5;
constexpr double exitSize = 50;

bool isCat(std::string_view id) {
  return std::find(prop::catTbl.begin(), prop::catTbl.end(), id) != prop::catTbl.end();
}

// Returns null for a name without a row. Otherwise it points into the constant table, so the
// result stays valid.
const ItemPicture* pictureOf(std::string_view item) {
  auto it = std::find_if(itemPictures.begin(), itemPictures.end(),
                         [&](const ItemPicture& p) { return p.item == item; });
  return it == itemPictures.end() ? nullptr : &*it;
}

class CatPage : public engine::Scene {
 public:
  // With one instance per visit, the member initialisers below are the state each visit starts
  // from.
  CatPage() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    enableHook_ = changeEventInCatPage.bind([this](bool enable) { setEnabled(enable); });
    engine::Group& v = view();
    engine::newRect(v, W_ / 2, H_ / 2, W_, H_)->alpha = 0.5;  // white
    engine::newImage(v, background, W_ / 2, H_ / 2, W_, H_);
    engine::newImage(v, title, W_ / 2, H_ * 0.12, titleWidth, titleHeight);

    const double panelWidth = W_ * 0.9, panelHeight = H_ * 0.7;
    // The title is centred on H_ * 0.12, so this puts the panel's top 5 points below the title's
    // bottom edge.
    const double panelTop = H_ * 0.12 + titleHeight / 2 + 5;
    engine::newImage(v, gridPanel, W_ / 2, panelTop + panelHeight / 2, panelWidth, panelHeight)->id = "blue_bg";

    const double barHeight = panelHeight * 0.9, barTop = panelTop + 10;
    bar_ = engine::newImage(v, scrollBar, W_ * 0.9, barTop + barHeight / 2, barHeight * 0.14, barHeight);
    bar_->id = "scroll_bar";
    pointer_ = engine::newImage(v, scrollBarPointer, bar_->x, barTop + pointerHeight / 2, pointerWidth, pointerHeight);
    pointer_->id = "scroll_bar_pointer";
    // This y is the zero of the scroll: followList and onPointerTouch both measure the pointer's
    // travel from it.
    pointerStart_ = pointer_->y;
    pointer_->addTouchListener([this](const engine::TouchEvent& e) { return onPointerTouch(e); });

    engine::ScrollViewOptions o;
    o.left = 30;
    o.top = barTop;
    o.width = panelWidth - 50;
    o.height = panelHeight - 20;
    o.scrollHeight = scrollHeight;
    o.horizontalScrollDisabled = true;
    o.hideBackground = true;
    list_ = engine::newScrollView(v, std::move(o));
    list_->id = "catPageList";
    // The frames layer is made first so that it lies under the cells layer. Both get the same x,
    // which lets fillGrid use one pair of coordinates for a frame and its content.
    frames_ = engine::newGroup(list_->content());
    cells_ = engine::newGroup(list_->content());
    frames_->x = cells_->x = W_ / 2 - gridLeftFromCentre;

    factor_ = scrollFactor(barHeight);

    createWidget::newBtn(v, {.width = exitSize, .height = exitSize, .image = "Images/cat_page/exit_button.png",
                             .pressedImage = "Images/cat_page/exit_button_pressed.png", .id = "CatPageExit", .x = 25,
                             .y = 30});
  }

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    // The Will phase is ignored, so the sprites are borrowed and the frame callback is registered
    // once per showing.
    if (phase != engine::ScenePhase::Did) return;
    fillGrid();
    followFrame_ = onFrame([this] { followList(); });
  }

  void hide(engine::ScenePhase phase) override {
    if (phase != engine::ScenePhase::Will) return;
    // The callback must stop before the page goes, because it reads the list, the bar and the
    // pointer.
    removeFrame(followFrame_);
    for (auto& [id, sprite] : sprites::cat)
      if (sprite) sprites::giveBack(*sprite);
  }

 private:
  // Row by row, each cell's frame in the frames layer and its cat or item above it.
  void fillGrid() {
    double y = firstRowY;
    for (const auto& row : cells) {
      double x = 0;
      for (std::string_view cell : row) {
        // A short row is padded with empty names, so the first one ends it: row 8 draws one cell
        // and skips the other four.
        if (cell.empty()) break;
        engine::newImage(*frames_, cellFrame, x, y, frameSize, frameSize)->name = "cellFrame";
        if (isCat(cell)) showCat(cell, x, y);
        else showItem(cell, x, y);
        // Five cells in a row have their centres at x = 0, 70, 140, 210 and 280.
        x += cellPitch;
      }
      y += cellPitch;
    }
  }

  // Still on the first frame of "Sit"; setting the sequence stops it.
  void showCat(std::string_view id, double x, double y) {
    auto found = sprites::cat.find(std::string(id));
    // Without a sprite the cell keeps just its frame.
    if (found == sprites::cat.end() || !found->second) return;
    auto& sprite = found->second;
    sprite->isVisible = true;
    sprite->setSequence("Sit");
    sprite->xScale = sprite->yScale = catScale;
    cells_->insert(&*sprite);
    // The position is set after the insert because x and y are coordinates of the cells layer.
    sprite->setPosition(x, y);
  }

  void showItem(std::string_view item, double x, double y) {
    const ItemPicture* picture = pictureOf(item);
    if (!picture) return;
    // For "bowtie", 15 high with factor 1.95, w is 29.25, and its three-frame sheet is 87.75 wide.
    const double h = picture->height, w = h * picture->widthFactor;
    std::vector<int> frames(size_t(picture->frames));
    // Frame numbers start at 1, so three frames give {1, 2, 3}.
    for (int i = 0; i < picture->frames; ++i) frames[size_t(i)] = i + 1;
    const std::string id(item);
    catsItemsModule::createItems(*cells_, w, h, picture->frames, w * picture->frames, h, id, id, std::move(frames),
                                 x, y, "catPageItem");
  }

  // Keeps the pointer on the bar: its bottom edge no lower than the bar's, else its top edge
  // no higher.
  void clampPointer() {
    const double half = pointer_->height() / 2;
    const double barTop = bar_->y - bar_->height() / 2, barBottom = bar_->y + bar_->height() / 2;
    if (pointer_->y + half >= barBottom) pointer_->y = barBottom - half;
    else if (pointer_->y - half <= barTop) pointer_->y = barTop + half;
  }

  // Each frame the free pointer stands where the list's offset puts it.
  void followList() {
    if (!enabled_ || !pointerFree_) return;
    // The list's offset grows negative as it scrolls down, hence the minus: an offset of -100 with
    // a factor of 0.75 puts the pointer 75 points below its start.
    pointer_->y = pointerStart_ - list_->contentPosition().y * factor_;
    clampPointer();
  }

  // The list follows the pointer's place before the touch moves it, so it catches up with
  // the last move when the finger lifts.
  bool onPointerTouch(const engine::TouchEvent& e) {
    const bool ends = e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled;
    if (enabled_) {
      // The inverse of followList: a pointer 75 points below its start, with a factor of 0.75,
      // scrolls the list to -100.
      list_->scrollToPosition(0, (pointerStart_ - pointer_->y) / factor_);
      pointer_->y = pointer_->parent()->contentToLocal({e.x, e.y}).y;
      clampPointer();
      if (e.phase == engine::TouchPhase::Began) {
        // Clearing this stops followList from pulling the pointer back to the list's offset during
        // the drag.
        pointerFree_ = false;
        // The focus keeps the touch on the pointer when the finger slides off the small image.
        app().input().setFocus(pointer_, e.touchId);
      }
    }
    // A pointer held when the page was disabled is let go all the same.
    if (ends && !pointerFree_) {
      pointerFree_ = true;
      app().input().setFocus(nullptr, e.touchId);
    }
    return enabled_;
  }

  void setEnabled(bool enable) {
    enabled_ = enable;
    // The lock stops the list's own scrolling, while enabled_ stops the pointer.
    list_->setIsLocked(!enable);
  }

  engine::Image* bar_ = nullptr;
  engine::Image* pointer_ = nullptr;
  engine::ScrollView* list_ = nullptr;
  engine::Group* frames_ = nullptr;
  engine::Group* cells_ = nullptr;
  double pointerStart_ = 0;  // the pointer's y with its top edge on the bar's
  // Pointer points per list point. It is also a divisor in onPointerTouch, so it must not be zero.
  double factor_ = 0;
  bool enabled_ = true;
  bool pointerFree_ = true;  // no touch holds it: it follows the list
  int followFrame_ = 0;
  // The page answers its hook while it is built.
  HookBinding enableHook_;
};

}  // namespace

double scrollFactor(double barHeight) {
  // A bar 300 points high gives 300 / 400 = 0.75, or about 0.83 on an iPad.
  return barHeight / (engine::app().device().model.starts_with("iPad") ? 360 : 400);
}

void registerScene() {
  engine::app().scenes().registerScene(sceneName::catPage, [] { return std::make_unique<CatPage>(); });
}

}  // namespace catPage
