#pragma once
// The globals every screen of the game shares, set up at launch by main (src/app/main.cpp).
// Each lasts for the whole run of the app; none of it is saved.
#include <map>
#include <string>

namespace engine {
class Group;
class Sprite;
class DisplayObject;
}  // namespace engine

// The content area: W_ is the long side, H_ the short side, in content points.
inline double W_ = 480;
inline double H_ = 320;
// The platform name as the device reports it ("Android", "iPhone OS", ...).
inline std::string sysEnv;

// Font names; the font map (assets/fonts.json) turns them into files.
inline std::string newFont = "BerlinSansFB-Reg";
inline std::string newFontBold = "BerlinSansFB-Bold";
inline std::string newFontSemiBold = "BerlinSansFBDemi-Bold";

// The latest loading splash, or nullptr once it has been removed.
inline engine::Group* splashGroup = nullptr;
// The one shared "Loading" spinner, hidden until started.
inline engine::Sprite* loading_img = nullptr;
// Where the scenes give the shared cat sprites back, hidden, at scale 1.
inline engine::Group* catGlobalGroup = nullptr;

// Mood registries: cat id to the mood mark drawn over that cat; a present entry means the
// cat has that mood.
inline std::map<std::string, engine::DisplayObject*> heartMood, sickMood, foodMood, dirtyMood;

// Item spots, drawn at random by the deferred start-up and moved when the player drags them.
inline double fixLitterX = 0, fixLitterY = 0, fixLaserX = 0, fixLaserY = 0, fixScratcherX = 0,
              fixScratcherY = 0, fixWoolBallX = 0, fixWoolBallY = 0, foodBowlX = 0, foodBowlY = 0;

// A pop-up inside an overlay is open (the legal overlay's erase question, the results
// overlay's how-to-play panel); the back key closes it first.
inline bool isPopUp = false;

// The backend: application id and REST key (settings), and the addresses built from them.
inline std::string application_id, secret_key, version1;
inline std::string userRegisterURL, userLoginURL, fbLoginURL, logOutURL, retriewAllCodeObject, sessionURL;
