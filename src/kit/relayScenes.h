#pragma once
// relayScenes: "reloadHome" goes on to "home", "reloadBathroom" to "bathroomScene" and
// "reloadScene" to "gamePlay", as soon as they have shown (without an effect); each removes
// itself once it has hidden.
namespace relayScenes {

// Registers the three relay scenes under their names.
void registerScenes();

}  // namespace relayScenes
