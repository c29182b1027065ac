#pragma once
// warning_panel: the game's one message panel, a centred panel with a short white text and
// an "OK" button. Two uses: a timed message that fades away by itself (no network, a level
// still locked), and a message that waits for "OK" and then takes a next step (the social
// sign-in asking again for the public profile).
//
// The panel is drawn into a group the caller gives: a group of its own above every scene
// and overlay (newGroup below), or a group of an overlay. Only the latest panel is held in
// the fields; a second createPanel replaces them. The panel has no touch handling of its
// own: touches beside its "OK" reach the screen below.
#include <string>

#include "engine/display/Ref.h"
#include "state/perLaunch.h"

namespace engine {
class Button;
class Group;
class Image;
}  // namespace engine

namespace warning_panel {

struct State {
  // Parts of the latest panel while its group stands: its background, the group of its text
  // and "OK", and the "OK" button, whose next step is kept in nextScene.
  engine::Ref<engine::Image> panel;
  engine::Ref<engine::Group> textGroup;
  engine::Ref<engine::Button> button1;
  // The group the latest panel was drawn into.
  engine::Ref<engine::Group> panelGroup;
  std::string nextScene;
};
inline PerLaunch<State> state;
inline engine::Ref<engine::Image>& panel = state.panel;
inline engine::Ref<engine::Group>& textGroup = state.textGroup;
inline engine::Ref<engine::Button>& button1 = state.button1;
inline engine::Ref<engine::Group>& panelGroup = state.panelGroup;
inline std::string& nextScene = state.nextScene;

inline constexpr double panelWidth = 300, panelStartHeight = 150;
inline constexpr double textWidth = panelWidth - 20;
inline constexpr double fontSize = 20;
inline constexpr double okWidth = 50, okHeight = 25, okGap = 15;
// Above the text group and below it: the panel is the text group's height plus this.
inline constexpr double margin = 40;
// A timed panel waits this long before it fades.
inline constexpr double fadeDelayMs = 1000;

// A new group at the top of the stage, above every scene and overlay, for a panel of its own.
engine::Group& newGroup();

// Makes `group` visible and draws the panel into it: "Images/panel.png", 300 wide and as
// high as the text plus 80, centred on the screen; the text wrapped to 280 points and
// centred line by line in newFontBold 20, white; 15 points below it the "OK" button. Text
// and button are centred on the screen together. "OK" with the next step "enforceFbLogin"
// hides the group and starts the social sign-in again; with none it does nothing (such a
// panel is made timed at once, which hides "OK").
void createPanel(engine::Group& group, const std::string& text, const std::string& next = "");

// Turns the latest panel into a timed message: its text moves up to 20 points above the
// panel's centre, "OK" is hidden, and after 1,000 ms the group fades to transparent over
// `ms` and is then removed. Returns the fade (a transition id of app().transitions()).
// The fade belongs to no scene: a message in a group of its own stays on the screen while
// the player changes screens, and one in an overlay's group ends with that group.
int timer_panel(double ms, engine::Group& group);

}  // namespace warning_panel
