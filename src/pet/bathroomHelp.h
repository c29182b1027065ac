#pragma once
// bathroomHelp: the bathroom's instructions, one picture of how its tools are used and a
// close button. A modal overlay over the bathroom, shown by its "Help" button and by the
// bathroom itself on the first visit on the device (showOnFirstVisit). The close button
// "Exit" hides it (and a banner advert, the shared "Exit" action); the back key leaves the
// bathroom for home.
//
// Making the overlay marks the instructions as shown: bathroomHelpFirst of save_data, saved
// at once, so quitting while it is open still counts. No reset or log-out touches the flag.
// Built afresh at each showing: it removes itself once it has hidden.
namespace bathroomHelp {

inline constexpr const char* picture = "Images/bathroom/instruction.png";

// The bathroom's rule on its show "did": opens the overlay, modal, while the instructions
// have never been shown on the device. True when it asked for the overlay.
bool showOnFirstVisit();

// Registers the overlay under "bathroomHelp".
void registerScene();

}  // namespace bathroomHelp
