#pragma once
// The globals every screen of the game shares, set up at launch by main (src/app/main.cpp).
// Each lasts for the whole run of the app; none of it is saved. They are the fields of one
// struct that every launch resets whole (state/perLaunch.h), under their own names.
#include <map>
#include <string>

#include "engine/display/Ref.h"
#include "state/perLaunch.h"

namespace engine {
class Group;
class Sprite;
class DisplayObject;
}  // namespace engine

struct Globals {
  // The content area: W_ is the long side, H_ the short side, in content points.
  double W_ = 480;
  double H_ = 320;
  // The platform name as the device reports it ("Android", "iPhone OS", ...).
  std::string sysEnv;

  // Font names; the font map (assets/fonts.json) turns them into files.
  std::string newFont = "BerlinSansFB-Reg";
  std::string newFontBold = "BerlinSansFB-Bold";
  std::string newFontSemiBold = "BerlinSansFBDemi-Bold";

  // The latest loading splash while it is on the screen.
  engine::Ref<engine::Group> splashGroup;
  // The one shared "Loading" spinner, hidden until started.
  engine::Ref<engine::Sprite> loading_img;
  // Where the scenes give the shared cat sprites back, hidden, at scale 1.
  engine::Ref<engine::Group> catGlobalGroup;

  // Mood registries: a present entry means the cat of that id has the mood; its value is the
  // mood mark a room drew over the cat, empty once the room that drew it has gone.
  std::map<std::string, engine::Ref<engine::DisplayObject>> heartMood, sickMood, foodMood, dirtyMood;

  // Item spots, drawn at random by the deferred start-up and moved when the player drags them.
  double fixLitterX = 0, fixLitterY = 0, fixLaserX = 0, fixLaserY = 0, fixScratcherX = 0, fixScratcherY = 0,
         fixWoolBallX = 0, fixWoolBallY = 0, foodBowlX = 0, foodBowlY = 0;

  // A pop-up inside an overlay is open (the legal overlay's erase question, the results
  // overlay's how-to-play panel); the back key closes it first.
  bool isPopUp = false;

  // The backend: application id and REST key (settings), and the addresses built from them.
  std::string application_id, secret_key, version1;
  std::string userRegisterURL, userLoginURL, fbLoginURL, logOutURL, retriewAllCodeObject, sessionURL;
};

inline PerLaunch<Globals> globals;

inline double& W_ = globals.W_;
inline double& H_ = globals.H_;
inline std::string& sysEnv = globals.sysEnv;
inline std::string& newFont = globals.newFont;
inline std::string& newFontBold = globals.newFontBold;
inline std::string& newFontSemiBold = globals.newFontSemiBold;
inline engine::Ref<engine::Group>& splashGroup = globals.splashGroup;
inline engine::Ref<engine::Sprite>& loading_img = globals.loading_img;
inline engine::Ref<engine::Group>& catGlobalGroup = globals.catGlobalGroup;
inline auto& heartMood = globals.heartMood;
inline auto& sickMood = globals.sickMood;
inline auto& foodMood = globals.foodMood;
inline auto& dirtyMood = globals.dirtyMood;
inline double& fixLitterX = globals.fixLitterX;
inline double& fixLitterY = globals.fixLitterY;
inline double& fixLaserX = globals.fixLaserX;
inline double& fixLaserY = globals.fixLaserY;
inline double& fixScratcherX = globals.fixScratcherX;
inline double& fixScratcherY = globals.fixScratcherY;
inline double& fixWoolBallX = globals.fixWoolBallX;
inline double& fixWoolBallY = globals.fixWoolBallY;
inline double& foodBowlX = globals.foodBowlX;
inline double& foodBowlY = globals.foodBowlY;
inline bool& isPopUp = globals.isPopUp;
inline std::string& application_id = globals.application_id;
inline std::string& secret_key = globals.secret_key;
inline std::string& version1 = globals.version1;
inline std::string& userRegisterURL = globals.userRegisterURL;
inline std::string& userLoginURL = globals.userLoginURL;
inline std::string& fbLoginURL = globals.fbLoginURL;
inline std::string& logOutURL = globals.logOutURL;
inline std::string& retriewAllCodeObject = globals.retriewAllCodeObject;
inline std::string& sessionURL = globals.sessionURL;
