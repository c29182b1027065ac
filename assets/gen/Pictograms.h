#pragma once
// Pictograms for buttons and pages: flat symbols in one ink colour with an edge, drawn into
// the largest square that fits a box.
//
// Names: gear, tv, bag, bath, cat, gamepad, info, speaker, mute, person, document, cross,
// play, star, heart, coin, paw, bowl, pill, bubbles, ball, house, tap, hold (a finger touching
// the screen briefly or held on), logout (an open door with an arrow leaving it).
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

bool isPictogram(const std::string& name);
// Throws std::runtime_error for a name it does not know.
void drawPictogram(Canvas& canvas, const std::string& name, Box box, Colour ink, Colour edge,
                   double edgeWidth);

// The corners of a star with n points, the first straight up.
std::vector<Point> starPoints(Point c, double outer, double inner, int n = 5);

}  // namespace artgen
