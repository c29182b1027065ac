#pragma once
// storePage: the store overlay, where the player earns free credits by watching a rewarded
// video ("Video"), rating the game ("Rate") and opening the game's social page ("Like");
// "ExitFromStore" and the back key close it and rebuild the room below. Shown modal over a
// room, built afresh on each visit; once hidden it stops the shared spinner (a backend
// request left unanswered must not keep it turning) and removes itself.
namespace storePage {

// Registers the overlay under its scene name, "storePage".
void registerScene();

}  // namespace storePage
