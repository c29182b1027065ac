#pragma once
// The outline generator: every platform piece body of every level is made here from the
// level's own tables, so that a body always agrees with the surface heights and step
// boundaries that the level's build and shadow rules read.
//
// The frame. Platform art is 1536 pixels high and drawn the full screen height, so a piece's
// points are art pixels about the centre of its art: y = -768 is the top edge of the screen,
// y = 768 the bottom edge, and a height h counted up from the bottom edge (the unit of
// `obstaclePointFromBottom`) is y = 768 - h. A piece's art is `A` pixels wide and its body
// spans x = -A/2 to A/2, centred on the display object whatever width the level draws it at;
// the shape set scales it by `ratio` = _H / 1536 alone.
//
// A piece is a row of steps: step i runs, in art pixels from the art's left edge, from
// boundary i to boundary i + 1 (the first boundary 0, the last the art width) and has the
// i-th surface height. A tile piece or a column is one step as wide as its drawn width over
// `ratio` (`artWidth`); a stair stores only its inner boundaries and is `stairArtWidth` wide
// (`stairSteps`); a jump platform stores all its boundaries, the last being its art width.
// Where the piece is drawn narrower than its art (the columns and stairs, inside margins of
// their pictures), `across` names the drawn solid's ends, as its traced outline has them, and
// the first and last steps stop there.
// Each step becomes one fixture: a box, four points clockwise on screen (top left, top right,
// bottom right, bottom left), neighbouring steps sharing their upright edge; neighbours of
// equal height make one box. What the box spans upright is the piece's form:
//
// | form             | top of a step            | bottom of a step          | used for                      |
// |------------------|--------------------------|---------------------------|-------------------------------|
// | ground           | its surface height       | `groundDepth` (y = 580)   | boards, columns, stairs, jump platforms |
// | hanging          | the top edge (y = -768)  | its height: the underside | hanging columns and jump platforms |
// | ledgeTop         | its height               | the ledge's thickness lower | ledges the cat runs on |
// | ledgeUnderside   | the thickness higher     | its height: the underside | upper tiles and columns a cat runs under |
// | block            | its height               | the piece's `base` height | a block in mid-air            |
//
// A ledge is `ledgeThickness` thick unless its row gives a thickness of its own (thin deck
// floors that a cat runs under, a short column whose height marks its underside).
// A body matches what is drawn: a tile piece drawn as a board or a counter down to the band
// is ground, so a cat that meets the face of a higher run crashes on it; one drawn as a ledge
// (an upper structure's tiles, level 6's stacked decks, level 11's walkways over its pads) is
// a ledge as thick as drawn, with open space under it. Ground bodies stop 188 art pixels above
// the bottom edge, inside the deadly bottom band (which begins about 200 above it).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlatformPhysics/shapeSet.h"

namespace PlatformPhysics {

inline constexpr double artHeight = 1536;
inline constexpr double groundDepth = 580;    // y of every ground body's bottom edge
inline constexpr double ledgeThickness = 48;  // art pixels, upright, of a tile piece's ledge

// Drawn widths, as multiples of _H, shared by levels 1 to 4.
inline constexpr double tileWidth = 0.083;
inline constexpr double columnWidth = 0.13;
inline constexpr double stairWidth = 1.2;
// A stair's art width: its last step reaches from its last inner boundary to here.
inline constexpr double stairArtWidth = 1846;

enum class Form { ground, hanging, ledgeTop, ledgeUnderside, block };

struct Across {
  double left, right;
};
// A level's ends of its pieces drawn narrower than their art, by body name.
using AcrossTable = std::map<std::string, Across, std::less<>>;
// The ends `table` gives `body`; none where it gives none.
std::optional<Across> acrossOf(const AcrossTable& table, std::string_view body);

struct Piece {
  std::string_view body;
  Form form;
  std::vector<double> boundaries;  // 0 = b0 < b1 < ... < bn = the art width, art pixels
  std::vector<double> heights;     // n surface heights, art pixels above the bottom edge
  double base = 0;                 // Form::block only: the height of its underside
  double thickness = 0;            // the ledge forms: upright art pixels; 0 is ledgeThickness
  // Where the solid stops short of the art's sides, x about the art's centre: a column drawn
  // inside its picture's margins ends where its traced outline does. None: the art's width.
  std::optional<Across> across;
};

// The art width of a piece drawn `drawnWidth` x _H wide.
constexpr double artWidth(double drawnWidth) { return drawnWidth * artHeight; }
// The one step of a tile piece or a column drawn `drawnWidth` x _H wide.
std::vector<double> singleStep(double drawnWidth);
// A stair's full boundary list from the inner boundaries it stores.
std::vector<double> stairSteps(const std::vector<double>& innerBoundaries);

// The fixtures of one piece, unscaled. Throws std::invalid_argument, naming the body, for
// boundaries that do not start at 0 and rise, a height count that is not one less than the
// boundary count, or a step that would have no height (a ground top at or below
// `groundDepth`, an underside at or above the top edge, a block whose base is not below it),
// or ends (`across`) outside the art or inside its first or last step.
std::vector<engine::FixtureDef> outline(const Piece& piece);

// A level's stored table: every piece's outline under its body name (friction 0, no label).
Module generate(const std::vector<Piece>& pieces);
// The stored table of a level's pieces, generated at its first use and kept.
template <const std::vector<Piece>& (*levelPieces)()>
const Module& generated() {
  static const Module module = generate(levelPieces());
  return module;
}

}  // namespace PlatformPhysics
