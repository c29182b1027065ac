#pragma once
// The game's start-up: registers the scenes, loads the saved tables and sets the globals,
// then leaves the first scene change to its timers. The window, the headless harness and
// the scene tests all start the game through this one function.
namespace engine {
class App;
}

namespace game {

// The game's name: its window's title and the name of its save folder.
inline constexpr const char* name = "catgame";

void boot(engine::App& app);

}  // namespace game
