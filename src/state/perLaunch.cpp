#include "state/perLaunch.h"

#include <vector>

namespace perLaunch {
namespace {

// Filled while the program's statics are made, before main; a function's static, so that
// it exists before the first module enrols whatever the order of the files.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> all;
  return all;
}

}  // namespace

void resetAll() {
  for (const auto& reset : resets()) reset();
}

namespace detail {

void enrol(std::function<void()> reset) { resets().push_back(std::move(reset)); }

}  // namespace detail
}  // namespace perLaunch
