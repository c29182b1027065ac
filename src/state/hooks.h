#pragma once
// Functions that a page defines for other modules to call back into it (the credit plate of
// home, the cat page's scrolling, the results overlay's buttons, ...). A page sets its hook
// when it is built or loaded; calling a hook that no page has set does nothing, just as a
// page that is not on the screen has nothing to refresh.
#include <functional>
#include <string>

template <class... Args>
struct Hook {
  std::function<void(Args...)> fn;
  void operator()(Args... args) const {
    if (fn) fn(args...);
  }
};

// home: show the current totalCredit on the credit plate.
inline Hook<> changeAfterOverlay;
// home: "pause" or "resume" all sound.
inline Hook<const std::string&> resumeAudio;
// The rooms: stop all sound and play the room's track, when sound is on.
inline Hook<> startHomeBackgroundAudio;
inline Hook<> startBathroomBackgroundAudio;
// The cat page: true enables its scrolling and scroll-bar pointer, false disables them.
inline Hook<bool> changeEventInCatPage;
// The results overlay: true closes its how-to-play panel and enables its buttons.
inline Hook<bool> setBtnTouch;
// The legal overlay: the erase question (1) and the after-erase message (2).
inline Hook<bool> popUpVisibility1;
inline Hook<bool> popUpVisibility2;
