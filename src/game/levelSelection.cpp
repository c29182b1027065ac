/*
 * Builds the page on which a cat and a level are chosen, and hands the pair over to the game
 * scene. create makes the two scroll views; show then fills the card strip before the cat bar,
 * because filling the bar chooses the first fit cat, and choosing one draws it on the cards
 * already listed. Cards and slots sit in vectors that the tap handlers index. The choice feeds
 * both the cats on the cards and the delayed run, while hide calls that run off and returns the
 * borrowed sprites.
 */
#include "game/levelSelection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/widget/Widgets.h"
#include "kit/createWidget.h"
#include "kit/sprites.h"
#include "kit/warning_panel.h"
#include "state/globals.h"
#include "state/names.h"
#include "state/prop.h"
#include "state/tables.h"

namespace levelSelection {
namespace {

const std::string folder = "Images/level selection/";

// The level's unlock flag: true, false, or absent (an open card without a cat on it).
std::optional<bool> unlockFlag(size_t level) {
  const nlohmann::json& unlock = prop::level_data["unlock"];
  auto it = unlock.find(prop::levelId(level));
  // A value that is not a boolean counts as absent, so get<bool>() is never asked to convert one.
  if (it == unlock.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// A missing or non-boolean entry means the level is not completed.
bool isComplete(size_t level) {
  auto it = prop::save_complete_level.find(prop::levelId(level));
  return it != prop::save_complete_level.end() && it->is_boolean() && it->get<bool>();
}

void fadingMessage(const char* text) {
  engine::Group& group = warning_panel::newGroup();
  warning_panel::createPanel(group, text);
  warning_panel::timer_panel(messageFadeMs, group);
}

// The image's id decides what a tap does, while unlock decides whether the chosen cat is drawn.
// They differ for an absent flag: the card opens but shows no cat.
struct Card {
  engine::Image* image;
  size_t level;  // 1 to 11
  std::optional<bool> unlock;
};

// A cat's slot in the bar, with what it took from the cat.
struct Slot {
  engine::Rectangle* rect;
  std::string catId;
  int number;            // 1 to 20
  std::string sequence;  // the one the cat shows in the bar
};

class LevelSelectionScene : public engine::Scene {
 public:
  // Both build methods only append to cards_ and slots_, so they rely on each visit starting with
  // a new scene whose vectors are empty.
  LevelSelectionScene() : engine::Scene(engine::SceneLife::perVisit) {}

  void create(const engine::SceneParams&) override {
    app().audio().stop(0);
    shared::selectCat.erase();

    engine::Group& v = view();
    engine::newImage(v, folder + "cat_bar.png", W_ / 2, H_ - barHeight / 2, W_, barHeight);

    engine::ScrollViewOptions strip;
    strip.left = 0, strip.top = 0, strip.width = W_, strip.height = H_;
    strip.hideBackground = true, strip.verticalScrollDisabled = true;
    cardScroll_ = engine::newScrollView(v, std::move(strip));
    cardScroll_->name = "cardScroll";

    engine::ScrollViewOptions bar;
    bar.left = 5, bar.top = H_ - barHeight, bar.width = W_ - 10, bar.height = barHeight;
    bar.hideBackground = true, bar.verticalScrollDisabled = true;
    catBarScroll_ = engine::newScrollView(v, std::move(bar));
    catBarScroll_->name = "catBarScroll";

    createWidget::newBtn(v, {.width = 60, .height = 60, .image = "Images/settings/exit_button.png",
                             .pressedImage = "Images/settings/exit_button_pressed.png", .id = "levelSelPageExit",
                             .x = 30, .y = 30});
  }

  void show(engine::ScenePhase phase, const engine::SceneParams&) override {
    if (phase != engine::ScenePhase::Will) return;
    // The cards must come first: buildCatBar may call choose, which walks cards_ to place the cat.
    buildLevelCards();
    buildCatBar();
  }

  void hide(engine::ScenePhase phase) override {
    if (phase != engine::ScenePhase::Will) return;
    // The run is called off and the shared sprites leave the bar at "will", before this scene and
    // its groups are removed.
    createWidget::callOffRun(*this);
    for (const auto& [id, cat] : sprites::cat)
      if (cat) sprites::giveBack(*cat);
  }

 private:
  double cardWidth() const { return (H_ - barHeight) * cardAspect; }
  // Cards touch without a gap. With H_ at 320 a card is (320 - 56) * 0.523 = 138.07 wide, so card
  // 1 is centred at 69.04 and card 3 at 69.04 + 276.14 = 345.18.
  double cardX(size_t level) const { return cardWidth() / 2 + cardWidth() * double(level - 1); }

  void buildLevelCards() {
    engine::Group& strip = cardScroll_->content();
    const double w = cardWidth(), h = H_ - barHeight;
    for (size_t i = 1; i <= prop::levelCount; ++i) {
      Card card{engine::newImage(strip, folder + "1_" + std::to_string(i) + ".png", cardX(i), h / 2, w, h), i,
                unlockFlag(i)};
      card.image->name = std::string(prop::levelId(i));
      onTap(*card.image, [this, i](const engine::TapEvent&) {
        // No level is skipped in this loop, so card i is found at index i - 1.
        onLevelCardTap(cards_[i - 1]);
        return true;
      });
      // An absent flag does not equal false, so such a card falls to the else branch and opens.
      if (card.unlock == false) {
        engine::newImage(strip, folder + "shade.png", cardX(i), h / 2, w, h);
        engine::newImage(strip, folder + "level_lock.png", cardX(i), h / 2 - 30, 100, 100);
        card.image->id = "lock";
      } else {
        card.image->id = "unlock";
      }
      cards_.push_back(card);
    }
    for (size_t i = 1; i <= prop::levelCount; ++i)
      if (isComplete(i)) engine::newImage(strip, folder + "check_mark.png", cardX(i), H_ * 0.65, 50, 50);
    cardScroll_->setScrollWidth(w * double(prop::levelCount));
  }

  // Cats without a shared sprite (none made yet) are skipped; the others keep their slots.
  void buildCatBar() {
    engine::Group& bar = catBarScroll_->content();
    for (size_t k = 1; k <= prop::catCount; ++k) {
      const std::string catId(prop::catId(k));
      auto found = sprites::cat.find(catId);
      if (found == sprites::cat.end() || !found->second) continue;
      engine::Sprite& cat = *found->second;
      // Slot 3 is centred at 40 + 70 * 2 = 180. The position comes from k, so a skipped cat leaves
      // its place empty.
      const double cx = slotX0 + slotStep * double(k - 1);

      engine::Rectangle* rect = engine::newRect(bar, cx, slotY, slotSize, slotSize);
      rect->alpha = 0.1;
      rect->id = "unlock";
      rect->name = catId;

      bar.insert(&cat);
      cat.isVisible = true;
      cat.xScale = cat.yScale = barCatScale;
      cat.anchorX = cat.anchorY = 0.5;
      cat.setPosition(cx, slotY);

      // Read the room's pose before it is replaced below; otherwise the test would see "SitSad"
      // instead of what the room left.
      const bool refused = isSadOrSick(catId, cat.sequence());
      if (refused) {
        cat.setSequence("SitSad");
        engine::Image* shadow = engine::newImage(
            bar, folder + "cats_sick_shad/cats_shadow" + std::to_string(k) + ".png", cx, slotY, slotSize, slotSize);
        shadow->xScale = shadow->yScale = barCatScale;
        // Puts the mark in the slot's top right corner, 2 from its right edge and 5 from its top.
        // For slot 1 that gives x = 40 + 30 - 2 - 10 = 58 and y = 27 - 30 + 5 + 8.3 = 10.3.
        addMoodMark(bar, catId, cx + slotSize / 2 - 2 - markW / 2, slotY - slotSize / 2 + 5 + markH / 2);
      }
      cat.pause();  // the bar shows still cats
      // The sequence is stored after the change above, so a refused cat keeps "SitSad" here and
      // its taps stay refused for the whole visit.
      slots_.push_back({rect, catId, int(k), cat.sequence()});
      // Skipped cats make k - 1 differ from the place in slots_, so the real index is captured. An
      // index also stays valid when the vector grows and moves its elements, which a pointer would
      // not.
      const size_t index = slots_.size() - 1;
      onTap(*rect, [this, index](const engine::TapEvent&) {
        onCatSlotTap(slots_[index]);
        return true;
      });
      // chosenCat_ is still empty until the first fit cat arrives, so later cats do not replace
      // it.
      if (!refused && !chosenCat_) choose(slots_.back());
    }
  }

  static constexpr double markW = 20, markH = 16.6;

  // The sad heart's first frame when heartMood has the cat, else the sick sign.
  static void addMoodMark(engine::Group& bar, const std::string& catId, double x, double y) {
    // heartMood wins when a cat has an entry in both mood tables.
    if (heartMood.contains(catId)) {
      sprites::createMoodHeart(bar, x, y)->name = "moodMark";
    } else {
      engine::newImage(bar, "Images/moods/sick.png", x, y, markW, markH)->name = "moodMark";
    }
  }

  // The mood tables are looked up again at the tap, so a cat that gained an entry since the bar
  // was built is refused too.
  void onCatSlotTap(const Slot& slot) {
    if (isSadOrSick(slot.catId, slot.sequence)) return;
    choose(slot);
  }

  // Keeps the id for the run and the number for making the card sprites; both must change
  // together. The frame is made at the first choice and only moved afterwards.
  void choose(const Slot& slot) {
    chosenCat_ = slot.catId;
    chosenCatNumber_ = slot.number;
    if (!selectionFrame_) {
      selectionFrame_ = engine::newImage(catBarScroll_->content(), folder + "cat_selection.png", 0, 0, 54, 54);
      selectionFrame_->name = "selectionFrame";
    }
    selectionFrame_->setPosition(slot.rect->x, slot.rect->y);
    // The first choice happens while the bar is still being filled, so slots added later lie above
    // the frame until it is raised.
    selectionFrame_->toFront();
    showCardCats(slot.sequence);
  }

  // The chosen cat standing on every unlocked card, in the given pose (its first frame).
  void showCardCats(const std::string& sequence) {
    // Removing the group takes the previous cat off all cards at once. The pointer is replaced on
    // the next line, so it never stays on the removed group.
    if (cardCatGroup_) cardCatGroup_->removeSelf();
    cardCatGroup_ = engine::newGroup(cardScroll_->content());
    cardCatGroup_->name = "cardCatGroup";
    for (const Card& card : cards_) {
      // Skips absent flags as well as false ones.
      if (card.unlock != true) continue;
      engine::Sprite* cat = sprites::createCatSprites(*cardCatGroup_, chosenCatNumber_);
      cat->isVisible = true;
      cat->setSequence(sequence);
      // Anchored at the bottom, so every pose stands on the same line at 55% of the height, above
      // the check mark centred at 65%.
      cat->anchorX = 0.5, cat->anchorY = 1;
      cat->setPosition(cardX(card.level), H_ * 0.55);
    }
  }

  void onLevelCardTap(const Card& card) {
    if (card.image->id == "unlock" && chosenCat_) {
      // The cat is the one chosen as the card was tapped: that is the run the tap asked for.
      createWidget::startRun(*this, [this, level = int(card.level), cat = *chosenCat_] {
        shared::selectLevel.set(level);
        shared::selectCat.set(cat);
        app().scenes().gotoScene(sceneName::gamePlay);
      });
    } else if (card.image->id == "lock") {
      fadingMessage(lockedText);
    } else {
      fadingMessage(noCatText);
    }
  }

  engine::ScrollView* cardScroll_ = nullptr;
  engine::ScrollView* catBarScroll_ = nullptr;
  // Filled once per visit in level order; the tap handlers depend on that order.
  std::vector<Card> cards_;
  std::vector<Slot> slots_;
  std::optional<std::string> chosenCat_;
  // Has a meaning only while chosenCat_ is set; 0 is no cat's number.
  int chosenCatNumber_ = 0;
  engine::Image* selectionFrame_ = nullptr;
  engine::Group* cardCatGroup_ = nullptr;
};

}  // namespace

// Any one of the three conditions is enough. The sequence is the caller's, while the mood tables
// are read as they stand at the call.
bool isSadOrSick(const std::string& catId, std::string_view sequence) {
  return std::find(sadSequences.begin(), sadSequences.end(), sequence) != sadSequences.end() ||
         heartMood.contains(catId) || sickMood.contains(catId);
}

void registerScene() {
  engine::app().scenes().registerScene(sceneName::levelSelection, [] { return std::make_unique<LevelSelectionScene>(); });
}

}  // namespace levelSelection
