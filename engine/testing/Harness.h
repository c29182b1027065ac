#pragma once
// The headless harness: an App with no window and no sound, driven frame by frame the way a
// player would drive it, and read back the way a player would see it.
//
// Every input helper queues its input and steps the frames that deliver it, so the effect
// (a scene change, an open alert, a saved table) is there when the call returns. Positions
// are content points. Same options and same calls give the same frames.
//
// HTTP answers come back on the main loop in the first frame after they arrive. A virtual
// frame takes microseconds, far less than a request on loopback, so before each frame the
// harness waits (real time, up to httpSettleMs) for requests in flight: an answer then
// lands in the frame after its request, however fast the machine is.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/display/Events.h"

namespace engine::testing {

struct HarnessOptions {
  std::uint64_t seed = 1;
  DeviceProfile device;
  // Empty: a fresh private folder under the system's temporary folder, removed at the end.
  std::string saveDir;
  // Empty: the build's asset folder beside the running program (defaultAssetDir()).
  std::string assetDir;
  // A JSON config file (see Launch.h); its "device" object overrides `device`, and
  // `settings` are laid over its values.
  std::string configFile;
  Settings settings;
  // Draw every frame with the SDL software renderer (screenshots work without it too).
  bool softwareRender = false;
  double httpSettleMs = 10000;
  // The game's start-up, run once the App exists.
  std::function<void(App&)> boot;
};

// A headless run ended by SIGINT or SIGTERM (see endOnSignals). No std::exception, so that
// nothing that reports the game's own failures holds it up on its way out.
struct Interrupted {
  int signal;
};

// From now on SIGINT and SIGTERM end a harness's run at its next frame: the frame throws
// Interrupted, so the harness, its app and its temporary save folder go as the stack
// unwinds. A second signal ends the process at once, as it would without this.
void endOnSignals();
// The signal that arrived since endOnSignals, or 0.
int interruptedBy();

class Harness {
 public:
  // Throws std::runtime_error when the config file cannot be read or a save folder cannot
  // be made, and std::invalid_argument for a device no screen is (see checkScreen).
  explicit Harness(HarnessOptions options = {});
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  App& app() { return *app_; }
  const App& app() const { return *app_; }
  const std::string& saveDir() const { return app_->config().saveDir; }

  // --- time. Every frame throws Interrupted once a signal has arrived (see endOnSignals).
  void frames(int n);
  // Steps frames until `ms` more milliseconds of clock have passed; nothing for ms <= 0.
  void wait(double ms);

  // --- input. Each steps the frames that deliver it.
  // `count` quick touches 100 ms apart (three frames each: began, ended, a pause).
  void tap(double x, double y, int count = 1);
  // One touch phase, delivered in the next frame.
  void touch(TouchPhase phase, double x, double y);
  // Began at the start, a move each frame along the line for `ms`, ended at the end.
  void drag(double x1, double y1, double x2, double y2, double ms);
  // Releases the top-most visible factory button with that id that a finger can reach, as
  // a finger lifted on it would, then steps a frame. False when there is none or it is
  // disabled. Reachable: somewhere on the button (its centre first) the touch would come
  // to the button (or something inside it) before any object that listens to touches (a
  // modal overlay's blocker, an open alert, the advert cover, another button above it). A
  // disabled button lets touches through; objects that only listen to taps do not stop
  // them either.
  bool press(const std::string& buttonId);
  // Where a finger would reach the top-most visible button with that id, in content points:
  // its centre when that is free, else the first free point of a grid over the button.
  std::optional<Point> reachablePoint(const std::string& buttonId);
  // A down and an up event in the same frame (one press of the key).
  void key(const std::string& name);
  // Text for the field that holds the keyboard, delivered in the next frame: type as one
  // text event a character (a UTF-8 sequence; a stray byte is an event of its own, which
  // the field drops), as a keyboard sends them, paste as one event. Editing keys go through
  // key() ("backspace", "left", "return", ...). False, and nothing happens, when no field
  // holds the keyboard.
  bool type(const std::string& text);
  bool paste(const std::string& text);
  void appEvent(const std::string& type);
  // Presses the button with that label on the top-most open alert, then steps a frame.
  bool alert(const std::string& label);

  // --- output
  // A PNG of the current frame (drawn offscreen when there is no window).
  bool shot(const std::string& pngPath, std::string* error = nullptr);
  // Everything a check may want, as JSON:
  //   content {width, height, scale}, device {platform, model, pixelWidth, pixelHeight},
  //   clock {ms, frame}, scene, previousScene, overlay (null when none),
  //   alerts [{id, title, text, buttons}], tree (the display tree from the stage: kind, id,
  //   name, x, y, width, height, visible, alpha, and text / file / sequence, frame where
  //   they apply; children), fields (the scenes' shared fields),
  //   logs {audio [{time, action, file, channel, loops}], http [{time, method, url, status}],
  //   alerts [...], openedURLs [...]}.
  // The settings are left out: they hold the backend's keys.
  nlohmann::json dump() const;
  bool writeDump(const std::string& path, std::string* error = nullptr) const;

  // --- reading the screen. Objects match by id or by name, depth first from the stage,
  // children bottom to top.
  // The first match that is effectively visible, or nullptr.
  DisplayObject* find(const std::string& idOrName) const;
  // Every match, visible or not.
  std::vector<DisplayObject*> findAll(const std::string& idOrName) const;
  // The text of the first visible match: its own text, or that of its first visible text
  // descendant (a button's label). Empty when there is none.
  std::string textOf(const std::string& idOrName) const;

  std::string scene() const;
  std::string overlay() const;  // empty when none is shown
  // A saved table as the game would load it; nothing when absent or saved as nothing.
  std::optional<nlohmann::json> savedTable(const std::string& name) const;

 private:
  // A folder the harness made; removed with its content after the app has gone.
  struct OwnedFolder {
    std::string path;  // empty: none
    OwnedFolder() = default;
    OwnedFolder(const OwnedFolder&) = delete;
    OwnedFolder& operator=(const OwnedFolder&) = delete;
    ~OwnedFolder();
  };

  void step();
  OwnedFolder tempSaveDir_;
  double httpSettleMs_;
  std::unique_ptr<App> app_;  // last, so it goes first
};

}  // namespace engine::testing
