#pragma once
// adsPage: the adverts overlay (the rooms' TV button). It offers a rewarded video ("Video")
// and shows the banner while it is open; "Exit" and the back key hide the banner and close
// it. Shown modal over a room, built afresh on each visit: it removes itself once hidden.
namespace adsPage {

// Registers the overlay under its scene name, "adsPage".
void registerScene();

}  // namespace adsPage
