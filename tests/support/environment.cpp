// Every test runs headless: SDL's dummy video and audio drivers unless the caller chose
// others. Set before any test (or SDL) starts.
#include <cstdlib>

namespace {
struct HeadlessDrivers {
  HeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} headlessDrivers;
}  // namespace
