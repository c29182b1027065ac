#pragma once
// The painters that recipe rows name in "paint". Each draws one picture, or one frame of a
// sheet, into a box in declared points (the canvas maps points to pixels).
//
// Adding a row of an existing painter adds a picture; a new kind of picture is a new
// function here and a line in the table of Painters.cpp.
#include <initializer_list>
#include <string>
#include <utility>

#include "Canvas.h"
#include "Recipe.h"

namespace artgen {

// Font files of the game's three text faces, from the font map.
struct Fonts {
  std::string regular, bold, title;
};

struct Picture {
  Box box;               // the picture, or one frame of a sheet, in points
  int frame = 0;         // 1-based frame of a sheet; 0 for a single picture
  bool pressed = false;  // drawing the "_pressed" twin
  const Fonts& fonts;
};

// Lettering in the title face with an outline, as the buttons, banners and titles use it.
TextStyle titleStyle(const Picture& picture, Colour ink, Colour edge, double edgeWidth);

using Painter = void (*)(Canvas&, const Row&, const Picture&);
// The painter of a name, or nullptr.
Painter findPainter(const std::string& name);

// A family of pictures may keep its painters in a table of its own file instead, made once
// at start-up: `const PainterShelf shelf{{"bed", paintBed}, ...};`. findPainter looks there
// after the table of Painters.cpp.
struct PainterShelf {
  PainterShelf(std::initializer_list<std::pair<const char*, Painter>> painters);
};

// Controls and plates (UiPainters.cpp).
void paintButton(Canvas&, const Row&, const Picture&);
// A button without its content: returns the box its symbol or word goes into and the inks.
struct ButtonFace {
  Box content;
  Colour ink, edge;
  double edgeWidth = 0;
};
ButtonFace paintButtonFace(Canvas&, const Row&, const Picture&);
void paintPanel(Canvas&, const Row&, const Picture&);
void paintBanner(Canvas&, const Row&, const Picture&);
void paintCreditPlate(Canvas&, const Row&, const Picture&);
// Full-screen pictures and the splash (ScenePainters.cpp).
void paintSplashBack(Canvas&, const Row&, const Picture&);
void paintSplashTitle(Canvas&, const Row&, const Picture&);
void paintHomeRoom(Canvas&, const Row&, const Picture&);
void paintLoadingFrame(Canvas&, const Row&, const Picture&);
void paintGlitterFrame(Canvas&, const Row&, const Picture&);
void paintDotsFrame(Canvas&, const Row&, const Picture&);
// The cats (CatPainter.cpp).
void paintCatFrame(Canvas&, const Row&, const Picture&);

}  // namespace artgen
