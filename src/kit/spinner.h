#pragma once
// spinner: the "Loading" animation. One shared spinner, loading_img (state/globals.h), is made
// at launch and reused: the backend client starts it for a request made from the profile
// overlay and stops it when the answer ends. The loading splash plays the same animation.
namespace engine {
class Group;
class Sprite;
}  // namespace engine

namespace spinner {

// The "Loading" animation: three frames of 200 x 58 stacked on a sheet of 200 x 174,
// played 1..3 over 1,000 ms without end.
inline constexpr const char* sheetFile = "Images/splashscreen/spritesheet.png";
inline constexpr double frameWidth = 200, frameHeight = 58;
inline constexpr double sheetWidth = 200, sheetHeight = 174;
inline constexpr int frameCount = 3;
inline constexpr double cycleMs = 1000;

// A new sprite of the "Loading" animation at the top of `parent`, at (0, 0), not playing.
engine::Sprite* newLoadingSprite(engine::Group& parent);

// A new spinner, centred on the screen and hidden. It belongs to no scene: it is made on
// the stage, above the scenes and their overlays, and lasts for the run of the app.
engine::Sprite* createSpinner();

// Makes the spinner visible and plays it. A null spinner is ignored.
void start(engine::Sprite* spinner);
// Hides and pauses the spinner if it is visible; otherwise does nothing. So starting it
// twice and stopping it once hides it.
void stop(engine::Sprite* spinner);

}  // namespace spinner
