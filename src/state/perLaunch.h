#pragma once
// PerLaunch<T>: a game module's lasting state, one struct that every launch resets whole.
//
// A module keeps everything that lasts beyond a call in one struct with default member
// values and declares one PerLaunch of it; start-up resets all of them first thing
// (perLaunch::resetAll), before any module is loaded. So a field added later is fresh in
// the next launch without anyone remembering it, and nothing of an earlier App in the same
// process (each test's harness is one) leaks into the next: a panel, a pointer, a flag.
//
//   struct State { engine::Ref<engine::Group> panelGroup; std::string nextScene; };
//   inline PerLaunch<State> state;
//
// A module whose names are known outside it may give each field its name as a reference:
//   inline std::string& nextScene = state.nextScene;
#include <functional>

namespace perLaunch {

// Sets every module's state back to its default values.
void resetAll();

namespace detail {
void enrol(std::function<void()> reset);
}

}  // namespace perLaunch

template <class T>
class PerLaunch : public T {
 public:
  PerLaunch() {
    perLaunch::detail::enrol([this] { reset(); });
  }
  PerLaunch(const PerLaunch&) = delete;
  PerLaunch& operator=(const PerLaunch&) = delete;

  // Back to the default values (what a new launch does to every module).
  void reset() { static_cast<T&>(*this) = T{}; }
};
