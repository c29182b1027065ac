#pragma once
// A PNG read back for its pixels (a screenshot, an image file), and the checks the tests
// make on what a screenshot shows.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/display/Shapes.h"

namespace picture {

struct Picture {
  explicit Picture(const std::string& path) {
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
      surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  int width() const { return surface ? surface->w : 0; }
  int height() const { return surface ? surface->h : 0; }
  SDL_Color at(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint8* p = row + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
  SDL_Surface* surface = nullptr;
};

inline testing::AssertionResult near(SDL_Color got, SDL_Color want, int tolerance = 8) {
  auto off = [&](Uint8 a, Uint8 b) { return std::abs(int(a) - int(b)) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
    return testing::AssertionFailure() << "got rgb(" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                       << "), want rgb(" << int(want.r) << "," << int(want.g) << ","
                                       << int(want.b) << ")";
  return testing::AssertionSuccess();
}

// Whether a screenshot (content points as pixels) shows `image`, drawn from the PNG `file`,
// where the image stands: over the points of its box where the file is opaque, the mean
// colour of the screenshot is the file's. A mean, so that the scaling of the art and a
// small object passing over it do not matter, while another picture, or none, does.
inline testing::AssertionResult showsImage(const Picture& shot, const engine::Image& image, const std::string& file) {
  const Picture art(file);
  if (!art.surface) return testing::AssertionFailure() << "cannot read " << file;
  if (!shot.surface) return testing::AssertionFailure() << "no screenshot";
  const engine::Box box = image.contentBounds();
  double shown[3] = {}, drawn[3] = {};
  int points = 0;
  for (int y = int(std::ceil(box.y)); y < int(box.yMax()) && y < shot.height(); ++y) {
    for (int x = int(std::ceil(box.x)); x < int(box.xMax()) && x < shot.width(); ++x) {
      if (x < 0 || y < 0) continue;
      const SDL_Color a = art.at(std::min(art.width() - 1, int((x + 0.5 - box.x) / box.w * art.width())),
                                 std::min(art.height() - 1, int((y + 0.5 - box.y) / box.h * art.height())));
      if (a.a < 255) continue;
      const SDL_Color s = shot.at(x, y);
      shown[0] += s.r, shown[1] += s.g, shown[2] += s.b;
      drawn[0] += a.r, drawn[1] += a.g, drawn[2] += a.b;
      ++points;
    }
  }
  if (points < 16) return testing::AssertionFailure() << file << " has no opaque part on the screen";
  auto mean = [&](const double* sum) {
    return SDL_Color{Uint8(std::lround(sum[0] / points)), Uint8(std::lround(sum[1] / points)),
                     Uint8(std::lround(sum[2] / points)), 255};
  };
  testing::AssertionResult same = near(mean(shown), mean(drawn), 10);
  if (!same) same << " where " << file << " stands";
  return same;
}

}  // namespace picture
