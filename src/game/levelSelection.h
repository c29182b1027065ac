#pragma once
// levelSelection: where the player picks a level and a cat for a run.
//
// The eleven level cards stand edge to edge in a strip that scrolls sideways over the whole
// screen: open, or locked under a shade and a padlock, with a check mark once completed.
// Below them a bar holds the twenty cats in catTbl order, each on its shared sprite, still
// in the pose the rooms left it in. A sad or sick cat (isSadOrSick) sits sad behind a shadow
// with its mood mark and cannot be chosen; the first other cat is chosen at once, under the
// selection frame, and stands on every unlocked card. Tapping an open card with a cat
// chosen starts the run: the loading splash at once, and 500 ms later the shared fields
// selectLevel (the card's number) and selectCat (the cat id chosen when the card was
// tapped) are set and the scene goes to "gamePlay", whose cat removes the splash when it
// first lands. One tap makes one run (createWidget::startRun); leaving before the 500 ms are
// over calls the run off.
//
// A locked card, or an open one with no cat to choose, shows a fading message. The exit
// button "levelSelPageExit" (and the back key) go to "reloadHome".
//
// Entered by "Game" in the rooms and by "Back" on the results overlay; built afresh on each
// visit (it removes itself once hidden). Building it stops all sound and clears selectCat.
// The shared cat sprites are borrowed from show "will" to hide "will" and given back hidden,
// at (0, 0), at scale 1, paused, into catGlobalGroup.
#include <array>
#include <string>
#include <string_view>

namespace levelSelection {

// The sequences of a cat that a room left sad.
inline constexpr std::array<std::string_view, 5> sadSequences = {
    "SitSad", "WalkSad", "WalkSadRight", "WalkSadInfinite", "WalkSadRightInfinite",
};

// Sad or sick: the cat shows a sad sequence, or heartMood or sickMood has an entry for it.
// Hungry or dirty cats may play.
bool isSadOrSick(const std::string& catId, std::string_view sequence);

// The two fading messages (1,500 ms).
inline constexpr const char* lockedText = "Complete previous level to unlock this one";
inline constexpr const char* noCatText = "You can only play with cats that are not sick or sad";
inline constexpr double messageFadeMs = 1500;

// The card strip: card i is (H_ - barHeight) * cardAspect wide and H_ - barHeight high.
inline constexpr double barHeight = 56;
inline constexpr double cardAspect = 0.523;
// The cat bar: slot k is centred at (slotX0 + slotStep * (k - 1), slotY) of the bar.
inline constexpr double slotSize = 60, slotX0 = 40, slotStep = 70, slotY = 27;
inline constexpr double barCatScale = 0.8;

// Registers the scene under "levelSelection".
void registerScene();

}  // namespace levelSelection
