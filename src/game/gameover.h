#pragma once
// gameover: the results overlay that closes every run.
//
// The game scene shows it, modal, 1,000 ms after the run ended, with two parameters:
//
//   screen    "Welldone" (the cat reached the finish) or "GameOver" (anything else)
//   distance  the level's totalDistance when the run ended, in content points (100 at the
//             start of a run, plus 7 a frame)
//
// and it reads the shared fields selectLevel (the level number, 1 to 11; 1 when absent, as
// the game scene reads it) and totalLevelDistance (the course length the level set). At
// create it works out the percentage and the credits (resultOf), saves what the run gained
// at once (saveRun), and shows the result with its buttons: "Next" (after a finish of
// levels 1 to 10) or "Restart", "Back", "gameover_home" and "Instruction", all handled by
// the app-wide dispatch. "Instruction" opens the how-to-play panel (isPopUp set, the five
// buttons disabled); its close button "Info_Exit" and the back key close it again through
// setBtnTouch, which the overlay sets while it is built.
//
// "Restart" and "Next" ask for the new run through createWidget::startRun with this overlay
// as the owner, so a run it asked for is called off when it hides first ("Back" or
// "gameover_home" pressed, or the back key, during the 500 ms).
//
// As it hides it hides all twenty shared cat sprites (the game cat included, which the game
// scene below gives back as it hides in turn), so no cat shows in a corner of the next
// screen; then it removes itself.
#include <array>
#include <string_view>

namespace gameover {

// What a run earned.
struct Result {
  int percent = 0;  // of the course, 0 to 100
  int credits = 0;  // percent / 10, rounded down: 0 to 10
};

// The share of the course run, taken up to the next whole percent and held at 100; a
// finish is 100 % whatever the distance. A distance that is an exact multiple of a percent
// of the course gives that percent (660 of 1,200 is 55 %): the quotient of two doubles can
// land a hair above the whole number it stands for, and taking that up would add a point.
// Without a course length (0 or less) nothing was run: 0 %, unless finished.
Result resultOf(bool finished, double distance, double totalLevelDistance);

// Saves what the run gained, every changed table in one change (prop::Change), so that a
// crash leaves all of it saved or none:
//   1. the credits into totalCredit and diffCredit (both files, also for 0 credits);
//   2. each best the run beats, on its own: the distance in `distances`, the percent in
//      `distances_perc` (game_data.json);
//   3. on a finish only: the level marked complete, the next level (if any) and level01
//      unlocked (save_complete_level.json and level_data.json).
// Level numbers outside 1 to 11 keep only the credits.
void saveRun(int selectLevel, bool finished, double distance, const Result& result);

// The buttons: 100 x 100, "Images/game_over/<image>.png" (pressed: "<image>_pressed.png"),
// centred at (xOfW * W_ + dx, yOfH * H_ + dy). Next and Restart share their place; one of
// the two shows.
enum class Shown { afterFinishBelow11, otherwise, always };
struct ButtonRow {
  std::string_view id;
  std::string_view image;
  double xOfW, dx, yOfH, dy;
  Shown shown;
};
inline constexpr std::array<ButtonRow, 5> buttons = {{
    {"Next", "next", 1, -60, 0.5, 0, Shown::afterFinishBelow11},
    {"Restart", "restart", 1, -60, 0.5, 0, Shown::otherwise},
    {"Back", "back", 0, 60, 0, 70, Shown::always},
    {"gameover_home", "home", 0, 60, 0.5, 0, Shown::always},
    {"Instruction", "instruction", 0, 60, 1, -70, Shown::always},
}};
inline constexpr double buttonSize = 100;

// Registers the overlay under "gameover".
void registerScene();

}  // namespace gameover
