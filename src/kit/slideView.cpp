/*
 * Shows a row of pages that turn by swiping, with dots for the current one. new_ takes in the
 * pages and listens for touches; onTouch drags the current page and its neighbours, then ends in a
 * turn or a slide back. imgNum, counted from 1, is the shared state from which slots, neighbours
 * and dots are worked out, so a turn changes it before placing the next neighbour.
 */
#include "kit/slideView.h"

#include "state/globals.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/display/Events.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Easing.h"
#include "engine/time/Transitions.h"
#include "kit/sprites.h"

namespace slideView {
namespace {

constexpr const char* dotSheet = "Images/settings/gameplay_page/dot.png";

// The slots are page centres. A page W_ wide at either side slot lies pageGap beyond the screen's
// edge.
double leftSlot() { return -(W_ * 0.5 + pageGap); }
double centreSlot() { return W_ * 0.5; }
double rightSlot() { return W_ * 1.5 + pageGap; }

// The screen's top edge in content points: above 0 when the letterbox leaves a band there.
double screenTop() {
  return engine::App::current().screenOrigin().y;
}

// Six frames of W_/2 x W_ * 0.13, two across and three down; the one sequence lists the
// frames that stand for pages 1 to 4 and is never played, only set to the current page.
engine::Sprite* makeDots(engine::Group& parent) {
  engine::Sprite* sprite = sprites::createSprite(parent, {.frameWidth = W_ * 0.5, .frameHeight = W_ * 0.13,
                                                          .numFrames = 6, .sheetWidth = W_, .sheetHeight = W_ * 0.39,
                                                          .imagePath = dotSheet, .sequenceName = "Loading",
                                                          .frames = {1, 3, 5, 2}, .time = 1000});
  sprite->setPosition(W_ / 2, H_ / 2 + 100);
  return sprite;
}

}  // namespace

Pager* new_(engine::Scene& owner, engine::Group& parent, const std::vector<engine::Group*>& pages) {
  auto* pager = parent.make<Pager>();
  pager->owner_ = &owner;
  if (int(pages.size()) > maxPages)
    engine::log::warn("slideView", "a pager shows at most four pages; the rest are left out");
  for (engine::Group* page : pages) {
    if (int(pager->images.size()) == maxPages) break;
    pager->insert(page);
    pager->images.push_back(page);
    // The size is read after the push, so it is 1 for the first page only, which starts in the
    // centre.
    page->x = pager->images.size() == 1 ? centreSlot() : rightSlot();
  }
  pager->setPosition(0, screenTop());
  pager->dots_ = makeDots(*pager);
  dots = pager->dots_;
  pager->addTouchListener([pager](const engine::TouchEvent& e) { return pager->onTouch(e); });
  return pager;
}

// Gives nullptr outside 1 to the page count, so callers can ask for neighbours at both ends
// without checking.
engine::Group* Pager::page(int k) const {
  return k >= 1 && k <= int(images.size()) ? images[k - 1] : nullptr;
}

double Pager::slotX(int k) const {
  return k < imgNum ? leftSlot() : k == imgNum ? centreSlot() : rightSlot();
}

// Gives the transition's number, or 0 when there is no page to move.
int Pager::moveTo(engine::Group* p, double x) {
  if (!p) return 0;
  engine::TweenProps props;
  props.x = x;
  props.time = turnMs;
  props.easing = engine::easing::outExpo;
  return owner_->transition(p, std::move(props));
}

// The frame counts within the sequence {1, 3, 5, 2}, so page 3 shows sheet frame 5.
void Pager::showDots() { dots_->setFrame(imgNum); }

bool Pager::onTouch(const engine::TouchEvent& e) {
  engine::Input& input = engine::app().input();
  if (e.phase == engine::TouchPhase::Began) {
    input.setFocus(this, e.touchId);
    dragging = true;
    startPos = prevPos = e.x;
    return true;
  }
  if (!dragging || images.empty()) return true;

  if (e.phase == engine::TouchPhase::Moved) {
    // A page still sliding in would overwrite the x that the finger sets, so its transition stops
    // first.
    if (tween) {
      engine::app().transitions().cancel(tween);
      tween = 0;
    }
    // Moves by the step since the last event, while startPos stays put for measuring the whole
    // swipe at the end.
    const double delta = e.x - prevPos;
    prevPos = e.x;
    for (int k = imgNum - 1; k <= imgNum + 1; ++k)
      if (engine::Group* p = page(k)) p->x += delta;
    return true;
  }

  // "ended" or "cancelled"
  const double distance = e.x - startPos;
  // A swipe of exactly the threshold, or one past the first or last page, slides back.
  if (distance < -swipeThreshold && imgNum < int(images.size()))
    nextImage();
  else if (distance > swipeThreshold && imgNum > 1)
    prevImage();
  else
    cancelMove();
  // The system took the touch away: settle the (new) current page and its neighbours.
  if (e.phase == engine::TouchPhase::Cancelled) cancelMove();
  input.setFocus(nullptr, e.touchId);
  dragging = false;
  return true;
}

// From page 2 of 4, page 2 slides left and page 3 to the centre; imgNum becomes 3 and page 4 is
// set in the right slot.
void Pager::nextImage() {
  moveTo(page(imgNum), leftSlot());
  tween = moveTo(page(imgNum + 1), centreSlot());
  ++imgNum;
  initImage(imgNum - 1);
  showDots();
}

void Pager::prevImage() {
  moveTo(page(imgNum), rightSlot());
  tween = moveTo(page(imgNum - 1), centreSlot());
  --imgNum;
  initImage(imgNum + 1);
  showDots();
}

// At the first or last page one neighbour is missing, and moveTo skips it.
void Pager::cancelMove() {
  for (int k = imgNum - 1; k <= imgNum + 1; ++k) moveTo(page(k), slotX(k));
}

// Places the neighbours at once, except the outgoing page, whose slide would otherwise be cut
// short by a jump.
void Pager::initImage(int outgoing) {
  for (int k : {imgNum - 1, imgNum + 1})
    if (engine::Group* p = page(k); p && k != outgoing) p->x = slotX(k);
}

}  // namespace slideView
