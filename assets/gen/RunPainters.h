#pragma once
// The painters of the platform run: the levels' scenery, platform pieces and obstacles
// (LevelPainters.cpp) and the run's own pieces, results and level selection (RunPainters.cpp).
// RunPainters.cpp puts them on a PainterShelf of their own.
#include "Painters.h"

namespace artgen {

// Level art is 1536 pixels high and stands the full height of the screen; the heights in the
// level tables count those pixels up from the bottom edge. A picture of that art maps them
// onto its box.
inline constexpr double kLevelArtHeight = 1536;
struct ArtSpace {
  Box b;
  double k;  // points per art pixel
  explicit ArtSpace(const Box& box) : b(box), k(box.height() / kLevelArtHeight) {}
  double x(double px) const { return b.x0 + px * k; }
  double y(double height) const { return b.y1 - height * k; }
  double width() const { return b.width() / k; }  // in art pixels
};

// Scenery (LevelPainters.cpp).
void paintLevelSky(Canvas&, const Row&, const Picture&);
void paintDecor(Canvas&, const Row&, const Picture&);
void paintCloud(Canvas&, const Row&, const Picture&);
void paintBat(Canvas&, const Row&, const Picture&);
void paintGhost(Canvas&, const Row&, const Picture&);
void paintMoon(Canvas&, const Row&, const Picture&);
void paintBottomBand(Canvas&, const Row&, const Picture&);
void paintSplashFrame(Canvas&, const Row&, const Picture&);
void paintPiece(Canvas&, const Row&, const Picture&);
void paintObstacle(Canvas&, const Row&, const Picture&);
// A small picture of a level's scene in a box, as the level cards show it.
// The row gives "sky" (a sky kind), "motif" (a decor kind) and the colours.
void drawSceneMotif(Canvas& canvas, const Row& row, Box box);

// The run's pieces (RunPainters.cpp).
void paintStarFrame(Canvas&, const Row&, const Picture&);
void paintRainbowFrame(Canvas&, const Row&, const Picture&);
void paintRocketFrame(Canvas&, const Row&, const Picture&);
void paintCatGlass(Canvas&, const Row&, const Picture&);
void paintDottedLine(Canvas&, const Row&, const Picture&);
void paintSoftShadow(Canvas&, const Row&, const Picture&);
void paintGameButton(Canvas&, const Row&, const Picture&);
void paintIcon(Canvas&, const Row&, const Picture&);
void paintLevelCard(Canvas&, const Row&, const Picture&);
void paintLock(Canvas&, const Row&, const Picture&);
void paintCheckMark(Canvas&, const Row&, const Picture&);
void paintSelectionFrame(Canvas&, const Row&, const Picture&);
void paintCatShade(Canvas&, const Row&, const Picture&);

}  // namespace artgen
