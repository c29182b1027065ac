#pragma once
// The cat figure: a coat (colours and a pattern) and the poses of the sprite sheet.
#include <string>

#include "Canvas.h"
#include "Recipe.h"

namespace artgen {

// Patterns: "solid", "tabby" (stripes), "tuxedo" (white chest, muzzle and paws), "socks"
// (white paws), "calico" (patches), "siamese" (dark ears, mask, legs and tail), "spots".
struct CatCoat {
  Colour coat, shade, belly, eyes, nose, outline, patch;
  std::string pattern = "solid";
  // From a recipe row: "coat", "shade", "belly", "eyes", "nose", "outline", "patch", "pattern".
  static CatCoat fromRow(const Row& row);
};

enum class Face { Open, Happy, Sleep, Sad, Tearful, Squint, Yawn, Aside };

// Draws one frame (1 to 33) of the sheet into a 60 x 60 point box at the canvas origin.
// The frames follow the sheet's sequences: clean 1-2, eat 3-4, litter 5-6, pet 7-8,
// string play 9-10, ball play 11-12, run left 13-14, run right 15-16, scratch 17-18, sit 19
// (20 a spare sit), sad sit 21-22, sleep 23-24, waking 25, walk left 26-27, walk right 28-29,
// sad walk left 30-31, sad walk right 32-33.
void drawCatFrame(Canvas& canvas, const CatCoat& coat, int frame);

// A front-facing head with ears, centred at c with head radius r, for title art.
void drawCatPortrait(Canvas& canvas, const CatCoat& coat, Point c, double r, Face face);

}  // namespace artgen
