#pragma once
// slideView: a swipe pager. It shows one of up to four page groups at a time, centred, with
// the others waiting beside it, and turns a page when a horizontal swipe goes further than
// 60 points; a row of page dots under the pages tells which page is shown.
//
// The caller lays out each page's pictures around its group's own x = 0 and sets their y;
// the pager only ever moves the groups along x, between three slots:
//   left    -(W_ * 0.5 + 20)   pages before the current one
//   centre    W_ * 0.5         the current page
//   right     W_ * 1.5 + 20    pages after the current one
// (the 20 points are the gap between neighbouring pages).
//
// While a finger that came down on a page drags, the current page and its two neighbours
// follow it along x. On release (or when the system cancels the touch) the pager turns to
// the next page after a swipe of more than 60 points to the left, to the previous one after
// one of more than 60 to the right, and otherwise snaps the pages back into their slots;
// every move takes 400 ms, easing out exponentially. A touch that began elsewhere moves
// nothing. The pager takes every touch that reaches it, so nothing beneath a page hears it.
#include <vector>

#include "engine/display/DisplayObject.h"
#include "state/perLaunch.h"

namespace engine {
class Scene;
class Sprite;
struct TouchEvent;
}  // namespace engine

namespace slideView {

inline constexpr double swipeThreshold = 60;
inline constexpr double turnMs = 400;
inline constexpr double pageGap = 20;
// The dots have one frame per page.
inline constexpr int maxPages = 4;

struct State {
  // The page dots of the latest pager (only one pager exists at a time) while it stands.
  engine::Ref<engine::Sprite> dots;
};
inline PerLaunch<State> state;
inline engine::Ref<engine::Sprite>& dots = state.dots;

class Pager : public engine::Group {
 public:
  // The page groups, in page order; images[k - 1] is page k.
  std::vector<engine::Group*> images;
  // The current (centred) page, from 1.
  int imgNum = 1;
  // The x where the current drag began, and where its previous event was.
  double startPos = 0, prevPos = 0;
  // The transition that brings the incoming page of the latest turn to the centre, 0 when
  // there is none.
  int tween = 0;
  // A drag that began on the pager is under way.
  bool dragging = false;

  // Page turns; each keeps the dots in step.
  void nextImage();
  void prevImage();
  // Eases the current page back to the centre and its neighbours to their slots.
  void cancelMove();
  // Puts the current page's neighbours into their slots at once, except `outgoing` (the page
  // just left, which slides there by its own tween).
  void initImage(int outgoing);

  double slotX(int page) const;  // the slot of page `page` for the current page

 private:
  friend Pager* new_(engine::Scene&, engine::Group&, const std::vector<engine::Group*>&);
  bool onTouch(const engine::TouchEvent& e);
  // Page k's group, or nullptr outside 1..n.
  engine::Group* page(int k) const;
  int moveTo(engine::Group* page, double x);
  void showDots();

  engine::Sprite* dots_ = nullptr;  // a child of the pager
  engine::Scene* owner_ = nullptr;  // the scene whose view holds the pager; it runs the turns
};

// Makes a pager at the top of `parent` from one to four page groups (each is moved into the
// pager; pages past the fourth are left where they are): page 1 in the centre slot, the
// others in the right slot, the dots at (W_/2, H_/2 + 100) above them, showing page 1. The
// pager stands at x = 0 and at the screen's top edge, listening for touches. The page turns
// are transitions of `owner`, the scene whose view holds the pager, and end with it. Named
// after the module's one operation, `new`, which C++ keeps for itself.
Pager* new_(engine::Scene& owner, engine::Group& parent, const std::vector<engine::Group*>& pages);

}  // namespace slideView
