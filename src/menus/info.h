#pragma once
// info: the instructions overlay, four how-to-play pictures in a swipe pager, opened from
// the settings overlay. Its close button ("Sub_Exit") and the back key return to a freshly
// built settings overlay. Built afresh on each visit: it removes itself once it has hidden.
namespace info {

// Registers the overlay under its scene name, "info".
void registerScene();

}  // namespace info
