// The content area, image variants, text metrics, drawing and the window's input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "tests/support/picture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets just the three fields the tests vary; every other field keeps the default of DeviceProfile.
DeviceProfile device(const std::string& model, int w, int h) {
  DeviceProfile d;
  d.model = model;
  d.pixelWidth = w;
  d.pixelHeight = h;
  return d;
}

// A folder of this process alone: ctest runs the tests side by side.
fs::path scratchDir(const std::string& name) {
  // Each call empties the folder of that name, so a second call in the same process deletes what
  // the first one wrote. Files must be read back before the same name is asked for again.
  fs::path dir = fs::path(testing::TempDir()) / ("render_test_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Null and Software both run headless; Window is the one value for which makeApp turns headless
// off.
enum class Backend { Null, Software, Window };

std::unique_ptr<App> makeApp(Backend backend, DeviceProfile profile = device("iPhone", 960, 640)) {
  AppConfig config;
  // The two flags are derived from one value: Null gives headless without softwareRender, Software
  // gives both, and Window gives neither.
  config.headless = backend != Backend::Window;
  config.softwareRender = backend == Backend::Software;
  config.device = profile;
  config.saveDir = scratchDir("save").string();
  return std::make_unique<App>(std::move(config));
}

using picture::Picture;
using picture::near;

// Returns void because ASSERT_EQ leaves the function with a plain return. A failure there ends
// this helper only; the calling test is marked as failed but runs on.
void writePng(const fs::path& path, SDL_Color colour, int w = 8, int h = 8) {
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on machines of either byte
  // order, and SDL_MapRGBA packs the colour to match.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// Black doubles as the expected colour of places where nothing was drawn.
constexpr SDL_Color kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

}  // namespace

// ---------------------------------------------------------------- content area

TEST(RenderContent, SizeScaleAndImageSuffixByDevice) {
  struct Row {
    const char* what;
    DeviceProfile device;
    double width, height, scale;
    const char* suffix;
  };
  // The iPad row keeps its 4:3 shape: 2048 / 480 is about 4.27, hence "@4x". For 1334 x 750 the
  // scale comes from the height, 750 / 320 = 2.34, where the width would give 2.35. The portrait
  // row must come out as landscape, so its longer side, 1136, becomes the width. Android widths
  // follow the screen: 320 * 1920 / 1080 is about 568.9.
  const Row rows[] = {
      {"iPad", device("iPad7,5", 2048, 1536), 480, 360, 2048 / 480.0, "@4x"},
      {"iPhone over 960 px", device("iPhone10,4", 1334, 750), 568, 320, 750 / 320.0, "@2x"},
      {"iPhone of exactly 960 px", device("iPhone3,1", 960, 640), 480, 320, 2, "@2x"},
      {"small iPhone", device("iPhone1,1", 480, 320), 480, 320, 1, ""},
      {"iPhone given portrait", device("iPhone", 640, 1136), 568, 320, 2, "@2x"},
      {"Android 1920x1080", device("SM-G900F", 1920, 1080), 320 * 1920 / 1080.0, 320, 1080 / 320.0, "@4x"},
      {"tall phone", device("Pixel 7", 2400, 1080), 320 * 2400 / 1080.0, 320, 1080 / 320.0, "@4x"},
      {"small Android", device("Desktop", 400, 240), 320 * 400 / 240.0, 320, 0.75, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The three functions are checked as a chain: the size found here feeds the scale, and the
    // computed scale, not the row's, feeds the suffix.
    const ContentSize content = contentSizeFor(row.device);
    EXPECT_DOUBLE_EQ(content.width, row.width);
    EXPECT_DOUBLE_EQ(content.height, row.height);
    const double scale = contentScaleFor(row.device, content);
    EXPECT_NEAR(scale, row.scale, 1e-9);
    // Compares the characters; EXPECT_EQ would compare the two pointers.
    EXPECT_STREQ(imageSuffixFor(scale), row.suffix);
  }
}

TEST(RenderContent, ImageSuffixThresholds) {
  // The limits belong to the upper range: exactly 1.5 already takes "@2x" and exactly 3.0 takes
  // "@4x", while 1.49 and 2.99 stay below.
  const std::pair<double, const char*> rows[] = {{1.0, ""}, {1.49, ""},     {1.5, "@2x"},
                                                 {2.99, "@2x"}, {3.0, "@4x"}, {4.5, "@4x"}};
  for (auto [scale, suffix] : rows) EXPECT_STREQ(imageSuffixFor(scale), suffix) << "scale " << scale;
}

TEST(RenderContent, ImageVariantUsedOnlyWhenItsFileExists) {
  struct Row {
    std::string path;
    double scale;
    std::set<std::string> files;
    std::string chosen;
  };
  // A missing variant falls back to a smaller one, never to a larger: at scale 2 an existing "@4x"
  // is passed over for the plain file, while at scale 3 without "@4x" the "@2x" is taken. In the
  // last row the dot belongs to the folder, so the suffix goes at the end of the path and not
  // before ".dir".
  const Row rows[] = {
      {"Images/cat.png", 1, {"Images/cat.png", "Images/cat@2x.png"}, "Images/cat.png"},
      {"Images/cat.png", 2, {"Images/cat.png", "Images/cat@2x.png"}, "Images/cat@2x.png"},
      {"Images/cat.png", 2, {"Images/cat.png"}, "Images/cat.png"},
      {"Images/cat.png", 2, {"Images/cat.png", "Images/cat@4x.png"}, "Images/cat.png"},
      {"Images/cat.png", 3, {"Images/cat.png", "Images/cat@2x.png", "Images/cat@4x.png"}, "Images/cat@4x.png"},
      {"Images/cat.png", 3, {"Images/cat.png", "Images/cat@2x.png"}, "Images/cat@2x.png"},
      {"some.dir/cat", 2, {"some.dir/cat@2x"}, "some.dir/cat@2x"},
  };
  for (const Row& row : rows) {
    // The lookup is handed in as a function, so the set in the row stands for the disk and no
    // files are needed.
    auto exists = [&](const std::string& f) { return row.files.contains(f); };
    EXPECT_EQ(imageVariant(row.path, row.scale, exists), row.chosen) << row.path << " at " << row.scale;
  }
}

// The window uses SDL's software renderer where OpenGL itself would draw on the CPU.
TEST(RenderContent, OpenGLRenderersThatRunOnTheCpuAreKnownByName) {
  // The AMD row names LLVM as well, yet runs on the graphics card, so finding "LLVM" in the name
  // must not be enough.
  const std::pair<const char*, bool> rows[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
  };
  for (auto [name, software] : rows) EXPECT_EQ(namesSoftwareRasteriser(name), software) << name;
}

TEST(RenderContent, LetterboxMapsWindowPointsToContentPoints) {
  struct Row {
    const char* what;
    double windowW, windowH;
    ContentSize content;
    double scale, offsetX, offsetY;
  };
  // The scale is the smaller of the two ratios and the rest is split evenly. For 1400 x 640 the
  // ratios are 2.46 and 2, so the scale is 2, the content takes 1136 pixels, and (1400 - 1136) / 2
  // = 132 is left on each side. For 284 x 200 they are 0.5 and 0.625, which leaves (200 - 160) / 2
  // = 20 above and below.
  const Row rows[] = {
      {"exact fit", 1136, 640, {568, 320}, 2, 0, 0},
      {"bars left and right", 1400, 640, {568, 320}, 2, 132, 0},
      {"bars above and below", 568, 640, {568, 320}, 1, 0, 160},
      {"smaller than content", 284, 200, {568, 320}, 0.5, 0, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Letterbox box = Letterbox::fit(row.windowW, row.windowH, row.content);
    EXPECT_DOUBLE_EQ(box.scale, row.scale);
    EXPECT_DOUBLE_EQ(box.offsetX, row.offsetX);
    EXPECT_DOUBLE_EQ(box.offsetY, row.offsetY);
    // The content's corners land on the letterboxed area, and back.
    const Point topLeft = box.toContent({row.offsetX, row.offsetY});
    EXPECT_NEAR(topLeft.x, 0, 1e-9);
    EXPECT_NEAR(topLeft.y, 0, 1e-9);
    const Point bottomRight = box.toContent({row.windowW - row.offsetX, row.windowH - row.offsetY});
    EXPECT_NEAR(bottomRight.x, row.content.width, 1e-9);
    EXPECT_NEAR(bottomRight.y, row.content.height, 1e-9);
    // The round trip must also hold for a point in a bar, so neither direction may clamp. In the
    // second row 17 becomes (17 - 132) / 2 = -57.5 and has to come back as 17.
    const Point back = box.toPixels(box.toContent({17, 23}));
    EXPECT_NEAR(back.x, 17, 1e-9);
    EXPECT_NEAR(back.y, 23, 1e-9);
  }
  // A point in a bar lies outside the content area, as on the phone.
  EXPECT_LT(Letterbox::fit(1400, 640, {568, 320}).toContent({10, 300}).x, 0);
}


// ---------------------------------------------------------------- text metrics

namespace {
// All fields have the same type and are filled by position, so their order must match the list
// that measureSamples returns; a swap would still compile.
struct Measured {
  TextSize narrow, wide, oneLine, wrapped, twoLines, threeLines, empty;
};

// Sizes are copied out of the Text objects, so the result outlives the App, which ends with this
// call.
Measured measureSamples(Backend backend) {
  auto app = makeApp(backend);
  Group& stage = app->stage();
  auto size = [&](const std::string& text, double wrap = 0) {
    // A wrap of 0 means no wrapping: the same sentence is measured once as a single line and once
    // at 120 points.
    Text* t = newText(stage, text, 0, 0, "BerlinSansFB-Reg", 20, wrap);
    return TextSize{t->width(), t->height()};
  };
  return {size("iiiiiiii"),
          size("WWWWWWWW"),
          size("the quick brown fox jumps over the lazy dog"),
          size("the quick brown fox jumps over the lazy dog", 120),
          size("first\nsecond"),
          size("one\ntwo\n"),
          size("")};
}
}  // namespace

TEST(RenderText, MetricsComeFromTheFontFileAndAgreeAcrossBackends) {
  const Measured null = measureSamples(Backend::Null);
  // The fixed fallback rule gives every character the same width; the font does not.
  EXPECT_LT(null.narrow.width * 2, null.wide.width);
  EXPECT_EQ(null.narrow.height, null.wide.height);

  const double line = null.oneLine.height;
  EXPECT_GT(line, 20);  // a line is taller than the em
  // Wrapped text reports the wrap width itself, not the width of its longest line.
  EXPECT_EQ(null.wrapped.width, 120);
  EXPECT_GE(null.wrapped.height, 3 * line);
  // Heights are exact multiples of one line, with nothing added between lines.
  EXPECT_EQ(null.twoLines.height, 2 * line);
  EXPECT_EQ(null.threeLines.height, 3 * line);  // a trailing "\n" starts an empty line
  // Empty text has no width but keeps the height of one line.
  EXPECT_EQ(null.empty.width, 0);
  EXPECT_EQ(null.empty.height, line);

  const Measured software = measureSamples(Backend::Software);
  // The comparison is exact, since a difference of even a fraction could move a line break on one
  // backend. The first pair spells out its type so that the braces after it can be converted to
  // it.
  for (auto [a, b] : {std::pair{null.narrow, software.narrow}, {null.wide, software.wide},
                      {null.oneLine, software.oneLine}, {null.wrapped, software.wrapped},
                      {null.twoLines, software.twoLines}, {null.threeLines, software.threeLines}}) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
  }
}

TEST(RenderText, FontNamesOfTheGameAreMappedOntoDistinctFaces) {
  auto app = makeApp(Backend::Null);
  // The width of a fixed phrase serves as the mark of a face: equal widths are read as the same
  // face, different widths as different ones.
  auto width = [&](const std::string& font) {
    return newText(app->stage(), "Measure me", 0, 0, font, 24)->width();
  };
  const double regular = width("BerlinSansFB-Reg"), bold = width("BerlinSansFB-Bold");
  EXPECT_GT(bold, regular);
  EXPECT_LT(width("BerlinSansFBDemi-Bold"), bold);  // the condensed bold
  EXPECT_EQ(width("native.systemFontBold"), bold);
  EXPECT_EQ(width("a font nobody mapped"), regular);  // the default face
}

TEST(RenderText, LongWordIsBrokenToFitTheWrapWidth) {
  auto app = makeApp(Backend::Null);
  Text* one = newText(app->stage(), "x", 0, 0, "default", 20);
  // Forty letters without a space offer no place to wrap, so the word itself has to be cut.
  Text* word = newText(app->stage(), std::string(40, 'x'), 0, 0, "default", 20, 100);
  // As with any wrapped text, the reported width is the wrap width.
  EXPECT_EQ(word->width(), 100);
  EXPECT_GE(word->height(), 4 * one->height());
}

TEST(RenderText, WrappingNeverSplitsACharacter) {
  FontMap map;
  std::string error;
  // Stops here on failure, because the service below would have no fonts to measure with.
  ASSERT_TRUE(map.load(std::string(CATGAME_SOURCE_DIR) + "/assets", &error)) << error;
  FontService fonts(std::move(map));
  std::string word;
  // Each round adds two characters in five bytes, so the word has 60 characters in 150 bytes, and
  // a cut at an arbitrary byte would often fall inside one.
  for (int i = 0; i < 30; ++i) word += "\u00e9\u732b";  // two- and three-byte characters
  const TextLayout layout = fonts.layout("default", 16, word + " " + word, 70);
  // Breaking at the space alone could give two lines at most, so more than two proves that a word
  // was cut.
  ASSERT_GT(layout.lines.size(), 2u);
  std::string joined;
  for (const std::string& line : layout.lines) {
    // Must come before front(), which is undefined on an empty string.
    ASSERT_FALSE(line.empty());
    // In UTF-8 a byte of the form 10xxxxxx continues a character. The first one here is C3 A9: C3
    // & C0 gives C0, a valid start, while A9 & C0 gives 80, which would mean the line begins in
    // its middle.
    EXPECT_NE(static_cast<unsigned char>(line.front()) & 0xC0, 0x80) << "a line starts inside a character";
    // Measured again with wrap 0 to get the line's own width, as a wrapped measure would report
    // the limit.
    EXPECT_LE(fonts.measure("default", 16, line, 0).width, 70);
    joined += line;
  }
  EXPECT_EQ(joined, word + word);  // only the space at the wrap is dropped
}

// ---------------------------------------------------------------- drawing

namespace {

// One small tree drawn by a backend, read back from its screenshot.
class Drawn {
 public:
  // The order matters: the tree is built first, one step draws it, then the screenshot is taken
  // and loaded. The picture therefore stays that of the first frame, even if a test steps the App
  // further. The App is kept as a member so that pointers a test takes out of build stay usable
  // while this object lives.
  Drawn(Backend backend, const std::function<void(App&)>& build, DeviceProfile profile = device("iPhone", 960, 640))
      : app_(makeApp(backend, profile)) {
    build(*app_);
    app_->step();
    const std::string path = (scratchDir("shot") / "shot.png").string();
    std::string error;
    ok_ = app_->renderer().screenshot(path, &error);
    // A constructor cannot use the ASSERT macros, since they return from the function; hence
    // EXPECT here.
    EXPECT_TRUE(ok_) << error;
    picture_ = std::make_unique<Picture>(path);
  }
  const Picture& picture() const { return *picture_; }
  App& app() { return *app_; }

 private:
  std::unique_ptr<App> app_;
  bool ok_ = false;
  std::unique_ptr<Picture> picture_;
};

Rectangle* redRect(Group& parent, double x, double y, double w, double h) {
  Rectangle* r = newRect(parent, x, y, w, h);
  // newRect centres a shape on its position. With both anchors at 0 the position is the top left
  // corner instead, so the numbers in the tests read directly as edges.
  r->anchorX = r->anchorY = 0;
  r->fill = Color::rgb(255, 0, 0);
  return r;
}

}  // namespace

TEST(RenderDraw, ScreenshotIsTheContentAreaWithTheRectWherePlaced) {
  for (Backend backend : {Backend::Null, Backend::Software}) {
    SCOPED_TRACE(backend == Backend::Null ? "null renderer" : "software renderer");
    Drawn drawn(backend, [](App& app) { redRect(app.stage(), 100, 50, 40, 30); });
    const Picture& p = drawn.picture();
    // The device has 960 x 640 pixels, yet the picture has one pixel per content point. Probes can
    // therefore be written in content coordinates.
    ASSERT_EQ(p.width(), 480);
    ASSERT_EQ(p.height(), 320);
    // The rectangle covers 100..140 by 50..80. The probes lie just inside and just outside, so the
    // result does not hang on how a backend treats the boundary itself.
    EXPECT_TRUE(near(p.at(101, 51), kRed));
    EXPECT_TRUE(near(p.at(138, 78), kRed));
    EXPECT_TRUE(near(p.at(98, 60), kBlack));
    EXPECT_TRUE(near(p.at(142, 60), kBlack));
    EXPECT_TRUE(near(p.at(120, 82), kBlack));
  }
}

TEST(RenderDraw, ScreenshotOfAFractionalContentWidthIsRounded) {
  Drawn drawn(Backend::Null, [](App&) {}, device("SM-G900F", 1920, 1080));
  // The content is 320 * 1920 / 1080 = 568.89 points wide, which rounds up to 569.
  EXPECT_EQ(drawn.picture().width(), 569);
  EXPECT_EQ(drawn.picture().height(), 320);
}

TEST(RenderDraw, TransformsAlphaVisibilityAndClipping) {
  // A place in content points and the colour expected there.
  struct Probe {
    int x, y;
    SDL_Color colour;
  };
  struct Case {
    const char* what;
    std::function<void(App&)> build;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"a moved and scaled group carries its child",
       [](App& app) {
         Group* g = newGroup(app.stage());
         g->setPosition(200, 100);
         // A point p in the group lands at position + scale * p, here 200 + 2 * 10 = 220 and 100 +
         // 2 * 10 = 120.
         g->xScale = g->yScale = 2;
         redRect(*g, 10, 10, 10, 10);  // content 220..240 x 120..140
       },
       {{221, 121, kRed}, {238, 138, kRed}, {218, 130, kBlack}, {242, 130, kBlack}}},
      {"rotation turns about the anchor",
       [](App& app) {
         Rectangle* r = newRect(app.stage(), 100, 100, 60, 10);  // centred anchor
         r->fill = Color::rgb(255, 0, 0);
         r->rotation = 90;  // now 10 wide and 60 tall about (100, 100)
       },
       {{100, 75, kRed}, {100, 125, kRed}, {125, 100, kBlack}, {75, 100, kBlack}}},
      {"alpha is inherited",
       [](App& app) {
         Group* g = newGroup(app.stage());
         g->alpha = 0.5;
         // The two alphas multiply: 0.5 * 0.5 = 0.25, and a quarter of 255 over black is about 64.
         redRect(*g, 0, 0, 50, 50)->alpha = 0.5;
       },
       {{25, 25, {64, 0, 0, 255}}}},
      {"hidden objects and hidden groups are not drawn",
       [](App& app) {
         redRect(app.stage(), 0, 0, 50, 50)->isVisible = false;
         // This child is visible in its own right; only its group is hidden.
         Group* g = newGroup(app.stage());
         g->isVisible = false;
         redRect(*g, 100, 0, 50, 50);
       },
       {{25, 25, kBlack}, {125, 25, kBlack}}},
      {"a clipping group shows its children only inside its box",
       [](App& app) {
         Group* g = newGroup(app.stage());
         g->setPosition(50, 50);
         g->clips = true;
         // The box is given in the group's own coordinates, so with the group at (50, 50) it
         // covers 50..150 of the content.
         g->clipBox = {0, 0, 100, 100};
         redRect(*g, -40, 10, 200, 20);  // content 10..210 wide, cut to 50..150
       },
       {{52, 70, kRed}, {148, 70, kRed}, {45, 70, kBlack}, {155, 70, kBlack}}},
      {"what reaches onto the screen from beyond its edges shows where it reaches",
       [](App& app) {
         // The screen lies wholly inside this square although none of its corners does, so a
         // renderer that tested only corners would wrongly drop it. It also serves as the blue
         // ground for the pieces drawn after it.
         Rectangle* r = newRect(app.stage(), 240, 160, 3000, 3000);  // every corner off screen
         r->fill = Color::rgb(0, 0, 255);
         r->rotation = 45;
         redRect(app.stage(), -100, 0, 110, 20);   // content -100..10: its last 10 points show
         redRect(app.stage(), 0, 300, 20, 200);    // runs off the bottom
         redRect(app.stage(), 1000, 100, 50, 50);  // wholly off screen
       },
       {{5, 10, kRed}, {12, 10, kBlue}, {240, 160, kBlue}, {10, 310, kRed}}},
      {"a clipping group's child outside its box leaves nothing",
       [](App& app) {
         Group* g = newGroup(app.stage());
         g->clips = true;
         g->clipBox = {0, 0, 100, 100};
         redRect(*g, 0, 0, 50, 50);
         redRect(*g, 150, 0, 50, 50);
       },
       {{25, 25, kRed}, {175, 25, kBlack}}},
      {"later children draw over earlier ones",
       [](App& app) {
         redRect(app.stage(), 0, 0, 50, 50);
         // The squares overlap from 25 to 50, so the probe at (40, 40) tells which one came last.
         redRect(app.stage(), 25, 25, 50, 50)->fill = Color::rgb(0, 0, 255);
       },
       {{10, 10, kRed}, {40, 40, kBlue}, {60, 60, kBlue}}},
      {"a stroke lies across the edge",
       [](App& app) {
         Rectangle* r = newRect(app.stage(), 100, 100, 40, 40);
         r->fill = Color::rgb(0, 0, 255);
         r->stroke = Color::rgb(0, 255, 0);
         r->strokeWidth = 6;  // the edge at x = 80: green from 77 to 83
       },
       {{78, 100, kGreen}, {82, 100, kGreen}, {74, 100, kBlack}, {90, 100, kBlue}}},
      {"circles are round and rounded corners cut",
       [](App& app) {
         // The probe (84, 84) is inside the bounding square but 16 * 1.41 = 22.6 from the centre,
         // beyond the radius of 20; (100, 82) is 18 away and so red.
         newCircle(app.stage(), 100, 100, 20)->fill = Color::rgb(255, 0, 0);
         // Spans 270..330 by 70..130. The point (272, 72) is about 25 from the corner's arc centre
         // at (290, 90), so it is cut off, while (300, 72) lies on the straight part of the edge.
         Rectangle* r = newRoundedRect(app.stage(), 300, 100, 60, 60, 20);
         r->fill = Color::rgb(255, 0, 0);
       },
       {{100, 100, kRed}, {100, 82, kRed}, {84, 84, kBlack}, {300, 100, kRed}, {272, 72, kBlack},
        {300, 72, kRed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets an App of its own, so nothing drawn by one shows up in the next.
    Drawn drawn(Backend::Null, c.build);
    for (const Probe& probe : c.probes)
      EXPECT_TRUE(near(drawn.picture().at(probe.x, probe.y), probe.colour)) << "at " << probe.x << "," << probe.y;
  }
}

TEST(RenderDraw, TextIsDrawnInItsColourInsideItsMeasuredBox) {
  // Declared before the Drawn because the build function stores the pointer through a reference;
  // the Text belongs to the App inside drawn.
  Text* text = nullptr;
  Drawn drawn(Backend::Software, [&](App& app) {
    text = newText(app.stage(), "WWWW", 200, 100, "BerlinSansFB-Bold", 30);
    text->color = Color::rgb(0, 255, 0);
  });
  const Box box = text->contentBounds();
  int green = 0, outside = 0;
  const Picture& p = drawn.picture();
  // Each pixel is judged by its centre, hence the 0.5 added to both coordinates.
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      SDL_Color c = p.at(x, y);
      // Faint pixels, such as the soft rims of letters, are passed over; only those at least half
      // green count as text.
      if (c.g < 128) continue;
      EXPECT_LT(int(c.r) + int(c.b), 40) << "text drawn in another colour";
      (box.contains({x + 0.5, y + 0.5}) ? green : outside)++;
    }
  // Guards the next check, which would also hold if no text had been drawn at all.
  EXPECT_GT(green, 100);
  EXPECT_EQ(outside, 0);
}

TEST(RenderDraw, ImagesLoadWithTheVariantForTheContentScale) {
  const fs::path dir = scratchDir("images");
  // The two variants differ in colour, so the colour on screen tells which file was loaded.
  writePng(dir / "tile.png", kBlue);
  writePng(dir / "tile@2x.png", kGreen, 16, 16);
  {
    // JPEG has no alpha channel, so this surface has three bytes per pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 0));
    ASSERT_EQ(IMG_SaveJPG(s, (dir / "photo.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  auto build = [&](App& app) {
    newImage(app.stage(), (dir / "tile.png").string(), 50, 50, 40, 40);
    newImage(app.stage(), (dir / "photo.jpg").string(), 150, 50, 40, 40);
  };
  Drawn small(Backend::Null, build, device("iPhone", 480, 320));  // scale 1
  EXPECT_TRUE(near(small.picture().at(50, 50), kBlue));
  // A wider tolerance, as JPEG compression is lossy.
  EXPECT_TRUE(near(small.picture().at(150, 50), kRed, 16));
  Drawn dense(Backend::Null, build, device("iPhone", 960, 640));  // scale 2
  EXPECT_TRUE(near(dense.picture().at(50, 50), kGreen));
  // The denser file has 16 pixels where the plain one has 8, but the tile must keep its 40 points,
  // 30..70, so x = 25 stays black.
  EXPECT_TRUE(near(dense.picture().at(25, 50), kBlack));
}

// Art is drawn at sizes other than its pixels' (27 pixels as 26.56 points) and placed at
// fractional points: pieces that end where the next begins must leave no column between
// them, turned over or not, at either content scale.
TEST(RenderDraw, PiecesPlacedEdgeToEdgeShareTheirEdgePixel) {
  const fs::path dir = scratchDir("pieces");
  writePng(dir / "piece.png", kBlue, 27, 40);
  struct Row {
    double width;
    bool flipEveryOther;
    DeviceProfile device;
  };
  const Row rows[] = {{26.56, false, device("iPhone", 480, 320)}, {26.56, true, device("iPhone", 480, 320)},
                      {13.3, false, device("iPhone", 960, 640)}, {40.07, true, device("iPhone", 960, 640)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + (row.flipEveryOther ? " flipped" : ""));
    const double left = 10.3;
    // As many whole pieces as fit into 440 points: int(440 / 26.56) = 16, which end at 10.3 + 16 *
    // 26.56 = 435.26, well inside the content.
    const int n = int(440 / row.width);
    Drawn drawn(Backend::Null, [&](App& app) {
      for (int i = 0; i < n; ++i) {
        // Images are placed by their centre, hence i + 0.5: piece 0 covers 10.3..36.86 and piece 1
        // starts at 36.86.
        Image* piece = newImage(app.stage(), (dir / "piece.png").string(), left + (i + 0.5) * row.width, 115.4,
                                row.width, 30.7);
        // Mirrors the piece about its centre, so it covers the same span but its edges are reached
        // from the other side.
        if (row.flipEveryOther && i % 2) piece->xScale = -1;
      }
    }, row.device);
    const Picture& p = drawn.picture();
    // Leaves out the partly covered columns at both ends of the row: for 26.56 it checks 12 to
    // 433. ASSERT ends the test at the first gap.
    for (int x = int(std::ceil(left)) + 1; x < int(left + n * row.width) - 1; ++x)
      ASSERT_TRUE(near(p.at(x, 115), kBlue)) << "column " << x;
    EXPECT_TRUE(near(p.at(5, 115), kBlack));
  }
}

TEST(RenderDraw, SpriteFramesMapProportionallyOntoTheSheetsPixels) {
  // A 2 x 2 sheet of 40 x 40 real pixels: red, green / blue, white quarters. Its declared
  // sizes differ from its pixels and are fractional.
  const fs::path dir = scratchDir("sheet");
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    const SDL_Color quarters[4] = {kRed, kGreen, kBlue, {255, 255, 255, 255}};
    for (int q = 0; q < 4; ++q) {
      // q % 2 is the column and q / 2 the row, so q = 2 starts at (0, 20).
      SDL_Rect r{(q % 2) * 20, (q / 2) * 20, 20, 20};
      SDL_FillRect(s, &r, SDL_MapRGBA(s->format, quarters[q].r, quarters[q].g, quarters[q].b, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, (dir / "sheet.png").c_str()), 0);
    SDL_FreeSurface(s);
  }
  struct Row {
    int frame;
    SDL_Color colour;
  };
  for (Row row : {Row{1, kRed}, Row{2, kGreen}, Row{3, kBlue}, Row{4, {255, 255, 255, 255}}}) {
    SCOPED_TRACE(row.frame);
    Drawn drawn(Backend::Null, [&](App& app) {
      SheetOptions options;
      // Frames are cut by proportion: the second starts at 7.5 of 15 declared units, which is
      // pixel 20 of 40. Using the declared numbers as pixels would cut every frame out of the red
      // quarter.
      options.width = 7.5, options.height = 5.25;
      options.sheetContentWidth = 15, options.sheetContentHeight = 10.5;
      const ImageSheet& sheet = app.sprites().newImageSheet((dir / "sheet.png").string(), options);
      SequenceData all;
      all.name = "all", all.count = 4;
      Sprite* sprite = app.sprites().newSprite(app.stage(), sheet, {all});
      sprite->setFrame(row.frame);
      sprite->setPosition(100, 100);
      sprite->xScale = sprite->yScale = 4;  // 30 x 21 points about (100, 100)
    });
    const Picture& p = drawn.picture();
    // The sprite covers 85..115 by 89.5..110.5. Probes near all four corners would show colour
    // bleeding in from a neighbouring quarter.
    for (auto [x, y] : {std::pair{87, 91}, {113, 91}, {87, 109}, {113, 109}, {100, 100}})
      EXPECT_TRUE(near(p.at(x, y), row.colour)) << "at " << x << "," << y;
    EXPECT_TRUE(near(p.at(83, 100), kBlack));
    EXPECT_TRUE(near(p.at(100, 88), kBlack));
  }
}

TEST(RenderDraw, MissingImageIsABoxWithItsNameLoggedOnce) {
  // Capturing starts before the App exists, and the block below ends its life before the log is
  // read, so messages from start to teardown are counted.
  testing::internal::CaptureStderr();
  {
    Drawn drawn(Backend::Software, [](App& app) {
      newImage(app.stage(), "Images/nowhere.png", 100, 100, 80, 60);
      newImage(app.stage(), "Images/nowhere.png", 300, 100, 80, 60);
    });
    // More frames and a second screenshot give the renderer further chances to repeat the message.
    drawn.app().advance(200);
    std::string error;
    ASSERT_TRUE(drawn.app().renderer().screenshot((scratchDir("again") / "again.png").string(), &error)) << error;
    const Picture& p = drawn.picture();
    // The box covers 60..140 by 70..130. Its colour is left open; it only has to be clearly
    // different from black.
    EXPECT_FALSE(near(p.at(70, 75), kBlack, 30));  // inside the box, clear of the name
    EXPECT_TRUE(near(p.at(50, 100), kBlack));
    int light = 0;  // the name in white
    // Counts bright pixels in the band around the middle of the box, where the name is written;
    // each true comparison adds 1.
    for (int y = 90; y < 110; ++y)
      for (int x = 62; x < 138; ++x) light += p.at(x, y).g > 200;
    EXPECT_GT(light, 20);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  size_t count = 0;
  // Two images share the missing path, so the message is counted per path, not per object.
  for (size_t at = log.find("Images/nowhere.png"); at != std::string::npos;
       at = log.find("Images/nowhere.png", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << log;
}

TEST(RenderDraw, ScreenshotToAnUnwritablePlaceFails) {
  // Uses a bare App, since the constructor of Drawn expects its screenshot to succeed.
  auto app = makeApp(Backend::Null);
  std::string error;
  EXPECT_FALSE(app->renderer().screenshot("/nonexistent-folder/x.png", &error));
  // The message has to name the path that could not be written.
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}
