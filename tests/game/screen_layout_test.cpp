// The screens as drawn, on a phone and a tablet: the parts a player tells apart keep apart,
// words stay inside their plates and the cat page's items inside their cells. A part's drawn
// box is the opaque part of its picture (read from the generated file) laid over the box the
// game gives the picture, so a picture's own margins count, as they do on screen.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/widget/Widgets.h"
#include "gameHarness.h"
#include "kit/warning_panel.h"
#include "runStandIn.h"
#include "state/globals.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/prop.h"

namespace {

using namespace gametest;

struct Screen {
  const char* model;
  int pixelWidth, pixelHeight;
};
const Screen phone{"iPhone", 1136, 640}, tablet{"iPad", 2048, 1536};

// The opaque part of a picture file (alpha above a tenth), as shares of its size; of a sheet
// of `across` frames in a row, the opaque part of its first frame as shares of the frame.
engine::Box opaqueShare(const std::string& assetDir, const std::string& file, int across = 1) {
  static std::map<std::pair<std::string, int>, engine::Box> seen;
  if (auto it = seen.find({file, across}); it != seen.end()) return it->second;
  engine::Box share;
  SDL_Surface* raw = IMG_Load((std::filesystem::path(assetDir) / file).string().c_str());
  if (raw) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const int w = s->w / across;
    int x0 = w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < w; ++x)
        if (row[4 * x + 3] > 25) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (x1 >= 0) share = {double(x0) / w, double(y0) / s->h, double(x1 + 1 - x0) / w, double(y1 + 1 - y0) / s->h};
    SDL_FreeSurface(s);
  }
  return seen[{file, across}] = share;
}

// The picture an object shows: itself, or a button's (group's) first visible image.
const engine::DisplayObject* pictureOf(const engine::DisplayObject& o) {
  if (dynamic_cast<const engine::Image*>(&o) || dynamic_cast<const engine::Sprite*>(&o)) return &o;
  if (const auto* g = dynamic_cast<const engine::Group*>(&o))
    for (const auto& child : g->children())
      if (child->isVisible)
        if (const engine::DisplayObject* p = pictureOf(*child)) return p;
  return nullptr;
}

// The drawn box of an object in content points: a picture's opaque part, a text's own box.
engine::Box drawn(et::Harness& h, const engine::DisplayObject& o) {
  const engine::DisplayObject* p = pictureOf(o);
  if (!p) return o.contentBounds();
  const engine::Box at = p->contentBounds();
  engine::Box share{0, 0, 1, 1};
  if (const auto* image = dynamic_cast<const engine::Image*>(p)) {
    share = opaqueShare(h.app().config().assetDir, image->file);
  } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(p)) {
    // One frame of a sheet whose frames lie in a row.
    const engine::SheetOptions& sheet = sprite->sheet().options();
    const int across = sheet.sheetContentWidth > 0 ? int(sheet.sheetContentWidth / sheet.width + 0.5) : sheet.numFrames;
    share = opaqueShare(h.app().config().assetDir, sprite->sheet().file(), std::max(1, across));
  }
  return {at.x + at.w * share.x, at.y + at.h * share.y, at.w * share.w, at.h * share.h};
}

bool apart(const engine::Box& a, const engine::Box& b) {
  return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
}

bool inside(const engine::Box& inner, const engine::Box& outer, double margin) {
  return inner.x >= outer.x + margin && inner.y >= outer.y + margin && inner.xMax() <= outer.xMax() - margin &&
         inner.yMax() <= outer.yMax() - margin;
}

std::string show(const engine::Box& b) {
  return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ") " + std::to_string(b.w) + " x " +
         std::to_string(b.h);
}

// A screen opened as a player reaches it, and the named parts that must not touch there.
struct Layout {
  const char* name;
  std::function<void(et::Harness&, Runs&)> open;
  std::vector<std::string> apart;
};

void results(et::Harness& h, Runs& runs, const char* screen, int level) {
  runs.install(h.app().scenes());
  h.app().scenes().fields()["selectLevel"] = level;
  h.app().scenes().fields()["selectCat"] = "cat4";
  goTo(h, "gamePlay");
  showModal(h, "gameover", {{"screen", screen}, {"distance", 1000}});
}

const std::vector<Layout> layouts = {
    {"results after a loss", [](et::Harness& h, Runs& r) { results(h, r, "GameOver", 2); },
     {"resultTitle", "Back", "gameover_home", "Instruction", "Restart"}},
    {"results after a finish", [](et::Harness& h, Runs& r) { results(h, r, "Welldone", 2); },
     {"resultTitle", "Back", "gameover_home", "Instruction", "Next"}},
    {"legal with the erase question",
     [](et::Harness& h, Runs&) {
       showModal(h, "legal");
       h.press("Erase_All");
     },
     {"policyScroll", "popUpPanel", "Sub_Exit"}},
    {"profile signed in",
     [](et::Harness& h, Runs&) {
       shared::loginSuccess.set(true);
       showModal(h, "connectionPage");
     },
     {"LogOut", "Sub_Exit"}},
};

class ScreenLayout : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    et::HarnessOptions o = options();
    o.device.model = GetParam().model;
    o.device.pixelWidth = GetParam().pixelWidth;
    o.device.pixelHeight = GetParam().pixelHeight;
    h = atHome(std::move(o));
  }
  engine::DisplayObject& part(const std::string& id) {
    engine::DisplayObject* o = h->find(id);
    if (!o) ADD_FAILURE() << "no " << id;
    static engine::Group none;
    return o ? *o : none;
  }
  std::unique_ptr<et::Harness> h;
  Runs runs;
};

TEST_P(ScreenLayout, NamedPartsKeepApartAsDrawn) {
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    l.open(*h, runs);
    for (size_t i = 0; i < l.apart.size(); ++i)
      for (size_t j = i + 1; j < l.apart.size(); ++j) {
        const engine::Box a = drawn(*h, part(l.apart[i])), b = drawn(*h, part(l.apart[j]));
        EXPECT_TRUE(apart(a, b)) << l.apart[i] << " " << show(a) << " and " << l.apart[j] << " " << show(b);
      }
    h->app().scenes().hideOverlay();
    goTo(*h, "home");
  }
}

// Words a plate carries stand inside it, clear of its edge.
TEST_P(ScreenLayout, TextsStayInsideTheirPlates) {
  showModal(*h, "legal");
  h->press("Erase_All");
  const engine::Box panel = drawn(*h, part("popUpPanel"));
  EXPECT_TRUE(inside(drawn(*h, part("eraseQuestion")), panel, 4)) << show(panel);
  h->press("Erase");
  EXPECT_TRUE(inside(drawn(*h, part("eraseMessage")), panel, 4)) << show(panel);
  // Every line of the policy wraps inside the sheet, clear of both its sides.
  const engine::Box sheet = drawn(*h, *h->findAll("policyScroll").front());
  for (const engine::DisplayObject* line : h->findAll("policyLine")) {
    const engine::Box b = line->contentBounds();
    ASSERT_GE(b.x, sheet.x + 8);
    ASSERT_LE(b.xMax(), sheet.xMax() - 8);
  }
  h->app().scenes().hideOverlay();
  h->wait(settleMs);

  // The locked card's notice inside the message panel.
  ASSERT_TRUE(h->press("Game"));
  h->wait(settleMs);
  engine::DisplayObject* locked = nullptr;
  for (engine::DisplayObject* card : h->findAll("lock")) locked = locked ? locked : card;
  ASSERT_NE(locked, nullptr);
  const engine::Box c = locked->contentBounds();
  h->tap(c.x + c.w / 2, c.y + c.h / 2);
  h->frames(1);
  ASSERT_NE(warning_panel::panel, nullptr);
  ASSERT_NE(warning_panel::textGroup, nullptr);
  const engine::Box notice = warning_panel::textGroup->child(0)->contentBounds();
  const engine::Box plate = drawn(*h, *warning_panel::panel);
  EXPECT_TRUE(inside(notice, plate, 6)) << show(notice) << " in " << show(plate);
}

TEST_P(ScreenLayout, CatPageItemsStayInsideTheirCells) {
  ASSERT_TRUE(h->press("Cat"));
  h->wait(settleMs);
  const auto frames = h->findAll("cellFrame");
  const auto items = h->findAll("catPageItem");
  ASSERT_EQ(items.size(), 16u);
  for (const engine::DisplayObject* item : items) {
    SCOPED_TRACE(item->id);
    const engine::Box b = drawn(*h, *item);
    const engine::Point c{b.x + b.w / 2, b.y + b.h / 2};
    const engine::DisplayObject* cell = nullptr;
    for (const engine::DisplayObject* f : frames)
      if (f->contentBounds().contains(c)) cell = f;
    ASSERT_NE(cell, nullptr);
    // Inside the print line that runs 5.7 to 7.5 points in from the frame's edge.
    EXPECT_TRUE(inside(b, cell->contentBounds(), 7.5)) << show(b) << " in " << show(cell->contentBounds());
  }
}

// The box of a card's title as its picture draws it: the dark outline of the lettering in the
// card's top strip, as shares of the picture.
engine::Box titleShare(const std::string& assetDir, const std::string& file) {
  engine::Box share;
  SDL_Surface* raw = IMG_Load((std::filesystem::path(assetDir) / file).string().c_str());
  if (!raw) return share;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h * 16 / 100; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + 4 * x;
      if (p[3] > 200 && p[0] < 160 && p[1] < 110 && p[2] > 50)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 >= 0) share = {double(x0) / s->w, double(y0) / s->h, double(x1 + 1 - x0) / s->w, double(y1 + 1 - y0) / s->h};
  SDL_FreeSurface(s);
  return share;
}

// The level selection's close button stands over the strip's left edge: whichever card the
// strip brings there, its title shows beside the button.
TEST_P(ScreenLayout, LevelCardTitlesShowBesideTheCloseButton) {
  ASSERT_TRUE(h->press("Game"));
  h->wait(settleMs);
  const engine::Box exit = drawn(*h, part("levelSelPageExit"));
  for (size_t i = 1; i <= prop::levelTbl.size(); ++i) {
    const engine::DisplayObject& card = part(std::string(prop::levelId(i)));
    SCOPED_TRACE(card.name);
    const auto* image = dynamic_cast<const engine::Image*>(&card);
    ASSERT_NE(image, nullptr);
    const engine::Box share = titleShare(h->app().config().assetDir, image->file);
    ASSERT_FALSE(share.empty());
    const engine::Box at = card.contentBounds();  // the card as it stands at the left edge
    const engine::Box title{at.w * share.x, at.y + at.h * share.y, at.w * share.w, at.h * share.h};
    EXPECT_TRUE(apart(title, exit)) << show(title) << " and the button " << show(exit);
  }
}

// Every visible image under `root` whose file name holds `part`.
void imagesOf(const engine::DisplayObject& root, const std::string& part, std::vector<const engine::Image*>& out) {
  if (!root.isVisible) return;
  if (const auto* image = dynamic_cast<const engine::Image*>(&root)) {
    if (image->file.find(part) != std::string::npos) out.push_back(image);
  } else if (const auto* g = dynamic_cast<const engine::Group*>(&root)) {
    for (const auto& child : g->children()) imagesOf(*child, part, out);
  }
}

// The how-to-play pages, wherever they show (the instructions, a level's first play and the
// results' panel), draw inside their blue panel, each as it stands once turned to.
TEST_P(ScreenLayout, HowToPlayPagesDrawInsideTheirPanel) {
  auto pagesInsidePanel = [&](const std::string& where, size_t pages) {
    SCOPED_TRACE(where);
    std::vector<const engine::Image*> shown, panels;
    imagesOf(h->app().stage(), "gameplay_page/pg", shown);
    imagesOf(h->app().stage(), "gameplay_page/blue_bg.png", panels);
    ASSERT_EQ(shown.size(), pages);
    ASSERT_EQ(panels.size(), 1u);
    const engine::Box panel = drawn(*h, *panels.front());
    for (const engine::Image* page : shown) {
      SCOPED_TRACE(page->file);
      engine::Box b = drawn(*h, *page);
      // A page of a pager waits beside the screen until it is turned to the middle.
      if (pages > 1) b.x += W_ / 2 - page->parent()->x;
      EXPECT_TRUE(inside(b, panel, 4)) << show(b) << " in " << show(panel);
    }
  };
  showModal(*h, "info");
  pagesInsidePanel("instructions", 4);
  h->app().scenes().hideOverlay();
  h->wait(settleMs);

  for (int level : {1, 3, 4, 5}) {
    h->app().scenes().fields()["selectLevel"] = level;
    h->app().scenes().fields()["selectCat"] = "cat1";
    prop::isPlayingFirstTime[std::string(prop::levelId(size_t(level)))] = true;
    goTo(*h, "gamePlay");
    pagesInsidePanel("first play of level " + std::to_string(level), 1);
    goTo(*h, "home");
  }

  results(*h, runs, "GameOver", 2);
  ASSERT_TRUE(h->press("Instruction"));
  pagesInsidePanel("results", 4);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, ScreenLayout, ::testing::Values(phone, tablet),
                         [](const auto& info) { return std::string(info.param.model); });

}  // namespace
