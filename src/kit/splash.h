#pragma once
// The loading splash: a full-screen picture with the "Loading" animation and a glitter,
// drawn over everything while the game loads and on the way into every run.
//
// It is a group on the stage, never a scene: drawn last, it lies above every scene,
// overlay, message panel and the spinner on the screen at that moment, and it has no touch
// handling of its own. The global splashGroup (state/globals.h) names the latest one until
// it is removed: by home once it has shown, by the game scene when the cat first lands.

// Draws a new splash on top of everything and makes splashGroup name it. A splash still
// on the screen is removed first, so there is only ever one, and the remover of the new one
// clears the screen whole.
void splashScreen();

// Removes the splash splashGroup names, if any, and clears splashGroup. A later call finds
// nothing to remove and does nothing.
void removeSplash();
