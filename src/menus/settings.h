#pragma once
// settings: the settings overlay, the hub the rooms' settings button opens. It switches all
// sound on or off (game_data.soundOn, saved at once) and leads to the instructions, the
// profile and the legal overlays. Shown modal over home or bathroomScene, built afresh on
// each visit: it removes itself once it has hidden.
namespace settings {

// Registers the overlay under its scene name, "settings".
void registerScene();

}  // namespace settings
