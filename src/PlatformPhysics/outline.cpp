/*
 * Turns platform pieces, each a row of steps with one height per step, into box fixtures and
 * gathers a level's pieces into one module. `generate` hands each piece to `outline`, which checks
 * its boundaries and ends and asks `upright` for the top and bottom of each step. A broken rule
 * throws through `reject` with the body's name, so no partial table is returned.
 */
#include "PlatformPhysics/outline.h"

#include <stdexcept>
#include <string>

namespace PlatformPhysics {
namespace {

constexpr double halfHeight = artHeight / 2;

[[noreturn]] void reject(const Piece& piece, const std::string& why) {
  throw std::invalid_argument(std::string(piece.body) + ": " + why);
}

struct Span {
  double top, bottom;  // y, downwards
};

// What a step of surface height `height` spans upright.
Span upright(const Piece& piece, double height) {
  // With height 932 and thickness 70, y is 768 - 932 = -164; as a `ledgeUnderside` the step spans
  // -234 to -164.
  const double y = halfHeight - height;
  const double ledge = piece.thickness > 0 ? piece.thickness : ledgeThickness;
  switch (piece.form) {
    case Form::ground: return {y, groundDepth};
    case Form::hanging: return {-halfHeight, y};
    case Form::ledgeTop: return {y, y + ledge};
    case Form::ledgeUnderside: return {y - ledge, y};
    case Form::block: return {y, halfHeight - piece.base};
  }
  reject(piece, "unknown form");
}

}  // namespace

std::optional<Across> acrossOf(const AcrossTable& table, std::string_view body) {
  auto it = table.find(body);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::vector<double> singleStep(double drawnWidth) { return {0, artWidth(drawnWidth)}; }

std::vector<double> stairSteps(const std::vector<double>& innerBoundaries) {
  std::vector<double> all{0};
  all.insert(all.end(), innerBoundaries.begin(), innerBoundaries.end());
  all.push_back(stairArtWidth);
  return all;
}

std::vector<engine::FixtureDef> outline(const Piece& piece) {
  const auto& b = piece.boundaries;
  const auto& h = piece.heights;
  if (h.empty() || b.size() != h.size() + 1) reject(piece, "needs one height per step and one boundary more");
  if (b.front() != 0) reject(piece, "the first step boundary must be 0");
  // The negated comparison rejects equal boundaries and NaN alike; `b[i] <= b[i - 1]` would let
  // NaN through.
  for (size_t i = 1; i < b.size(); ++i)
    if (!(b[i] > b[i - 1])) reject(piece, "step boundaries must rise");

  const double left = -b.back() / 2;
  const double from = piece.across ? piece.across->left : left, to = piece.across ? piece.across->right : -left;
  if (from < left || to > -left || !(from < left + b[1]) || !(to > left + b[b.size() - 2]))
    reject(piece, "its ends must lie inside the art and beyond its inner step boundaries");
  std::vector<engine::FixtureDef> fixtures;
  for (size_t i = 0; i < h.size(); ++i) {
    const Span s = upright(piece, h[i]);
    if (!(s.top < s.bottom)) reject(piece, "step " + std::to_string(i + 1) + " has no height");
    if (s.top < -halfHeight || s.bottom > halfHeight) reject(piece, "step " + std::to_string(i + 1) + " leaves the art");
    // Boundaries 0, 1006, 2560 give left = -1280, so the steps run from -1280 to -274 and from
    // -274 to 1280.
    const double x0 = i == 0 ? from : left + b[i], x1 = i + 1 == h.size() ? to : left + b[i + 1];
    if (i > 0 && h[i] == h[i - 1]) {
      // The same flat as the step before: widen that box.
      auto& shape = fixtures.back().shape;
      // Points 1 and 2 are the right-hand corners in the order pushed below. A box exists by now,
      // since step 0 pushes one.
      shape[1].x = shape[2].x = x1;
      continue;
    }
    fixtures.push_back(storedFixture({{x0, s.top}, {x1, s.top}, {x1, s.bottom}, {x0, s.bottom}}));
  }
  return fixtures;
}

Module generate(const std::vector<Piece>& pieces) {
  Module module;
  for (const Piece& piece : pieces) {
    // Without this check a second piece of the same name would append its boxes to the first one's
    // list.
    if (module.count(piece.body)) reject(piece, "named twice");
    auto& list = module[std::string(piece.body)];
    for (auto& def : outline(piece)) list.push_back({"", std::move(def)});
  }
  return module;
}

}  // namespace PlatformPhysics
