/*
 * Runs an App headless and drives it frame by frame: a method queues input, runs one or more
 * frames, and the caller then reads back the display tree, the logs or the saved tables. Frames go
 * through Harness::step, which first reacts to a noted signal and gives open HTTP requests time to
 * finish. Lookups walk the live tree from the stage, while button presses start from liveButtons()
 * and test what a finger could reach. Without a save folder in the options, the harness makes a
 * temporary one and removes it at the end.
 */
#include "engine/testing/Harness.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/app/Launch.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/input/Input.h"
#include "engine/native/Native.h"
#include "engine/net/Http.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/TableStore.h"
#include "engine/storage/WholeFile.h"
#include "engine/widget/Widgets.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A tap is a touch down for one frame and up for two: 100 ms a tap, so the taps of a
// double tap are well inside the multi-tap window.
constexpr int kFramesPerTap = 3;

std::string makeTempSaveDir() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp replaces the X's inside this buffer, so the string returned is the name of the folder
  // really made.
  std::string pattern = (base / "harness-saves-XXXXXX").string();
  // mkdtemp makes the folder private to the user (0700).
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary save folder in " + base.string());
  return pattern;
}

// Lays the settings in the options over those of the config file. merge_patch goes into nested
// objects key by key, replaces arrays whole, and takes a null as "remove this key": a file with
// a=1, b=2 under options with b=null, c=3 gives a=1, c=3.
HarnessOptions resolveConfig(HarnessOptions options) {
  if (options.configFile.empty()) return options;
  Settings fromFile;
  std::string error;
  if (!loadConfigFile(options.configFile, fromFile, options.device, &error)) throw std::runtime_error(error);
  nlohmann::json merged = fromFile.values();
  merged.merge_patch(options.settings.values());
  options.settings = Settings(std::move(merged));
  return options;
}

bool matches(const DisplayObject& o, const std::string& idOrName) { return o.id == idOrName || o.name == idOrName; }

// Whether `o` is `ancestor` or lies inside it.
bool within(const DisplayObject& o, const DisplayObject& ancestor) {
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// The button `o` is part of (itself or the nearest button around it), or nullptr.
const Button* buttonOf(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (const auto* b = dynamic_cast<const Button*>(p)) return b;
  return nullptr;
}

// Whether a finger at `at` would reach the button: the touch comes to the button (or
// something inside it) before any object that listens to touches.
bool reachableAt(App& app, const Button& button, Point at) {
  for (const DisplayObject* o : app.input().hitList(at.x, at.y)) {
    // Tested before the disabled check below, so a disabled button still counts as reachable
    // itself; press() then leaves the outcome to simulateRelease().
    if (within(*o, button)) return true;
    // A disabled button lets the touch through to what lies beneath it.
    const Button* owner = buttonOf(*o);
    if (owner && !owner->isEnabled()) continue;
    if (o->hasTouchListeners()) return false;
  }
  return false;
}

// The first point of the button a finger reaches: the centre, else a grid over it.
std::optional<Point> reachablePointOf(App& app, const Button& button) {
  const Point centre = button.localToContent({0, 0});
  if (reachableAt(app, button, centre)) return centre;
  // Steps 0 to 8 give 9 x 9 points. On a button 90 wide they lie 5, 15, ... 85 from its left edge.
  // The grid finds a free spot when something covers the centre only.
  constexpr int kSteps = 8;
  const Box b = button.contentBounds();
  for (int j = 0; j <= kSteps; ++j)
    for (int i = 0; i <= kSteps; ++i) {
      // Inset half a step so the grid stays inside the button's edge.
      const Point p{b.x + b.w * (i + 0.5) / (kSteps + 1), b.y + b.h * (j + 0.5) / (kSteps + 1)};
      if (reachableAt(app, button, p)) return p;
    }
  return std::nullopt;
}

// Depth first from `o`, children bottom to top; `visit` returns false to stop.
template <class Visit>
bool walk(DisplayObject& o, Visit&& visit) {
  // A false from the visitor is passed up through every level of the recursion, so no sibling or
  // parent's sibling is visited after the stop. A parent is visited before its children.
  if (!visit(o)) return false;
  if (o.kind() != Kind::Group) return true;
  for (const auto& child : static_cast<Group&>(o).children())
    if (!walk(*child, visit)) return false;
  return true;
}

// The text an object shows: its own, or its first visible text descendant's.
const Text* shownText(DisplayObject& o) {
  const Text* found = nullptr;
  walk(o, [&](DisplayObject& d) {
    if (d.kind() == Kind::Text && d.effectivelyVisible()) found = static_cast<const Text*>(&d);
    return !found;
  });
  return found;
}

// Recurses through groups, so the stage gives the whole tree. Hidden objects are included, and
// "visible" and "alpha" are the object's own values, not the combined effect of the groups around
// it.
nlohmann::json dumpObject(const DisplayObject& o) {
  // An empty group has no bounds; it shows as 0 x 0.
  nlohmann::json j = {
      {"kind", kindName(o.kind())},          {"id", o.id},
      {"name", o.name},                      {"x", o.x},
      {"y", o.y},                            {"width", std::max(0.0, o.width())},
      {"height", std::max(0.0, o.height())}, {"visible", o.isVisible},
      {"alpha", o.alpha},
  };
  switch (o.kind()) {
    case Kind::Text: j["text"] = static_cast<const Text&>(o).text(); break;
    case Kind::Image: j["file"] = static_cast<const Image&>(o).file; break;
    case Kind::Sprite: {
      const auto& sprite = static_cast<const Sprite&>(o);
      j["file"] = sprite.sheet().file();
      j["sequence"] = sprite.sequence();
      j["frame"] = sprite.frame();
      break;
    }
    default: break;
  }
  if (o.kind() == Kind::Group) {
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : static_cast<const Group&>(o).children()) children.push_back(dumpObject(*child));
    j["children"] = std::move(children);
  }
  return j;
}

nlohmann::json alertsJson(const std::vector<AlertInfo>& alerts) {
  nlohmann::json out = nlohmann::json::array();
  for (const AlertInfo& a : alerts)
    out.push_back({{"id", a.id}, {"title", a.title}, {"text", a.text}, {"buttons", a.buttons}});
  return out;
}

nlohmann::json audioLog(App& a) {
  nlohmann::json out = nlohmann::json::array();
  for (const AudioLogEntry& e : a.audio().log())
    out.push_back({{"time", e.time}, {"action", e.action}, {"file", e.file}, {"channel", e.channel}, {"loops", e.loops}});
  return out;
}

nlohmann::json httpLog(App& a) {
  nlohmann::json out = nlohmann::json::array();
  for (const HttpLogEntry& e : a.http().log())
    out.push_back({{"time", e.time}, {"method", e.method}, {"url", e.url}, {"status", e.status}});
  return out;
}

}  // namespace

Harness::Harness(HarnessOptions options) : httpSettleMs_(options.httpSettleMs) {
  options = resolveConfig(std::move(options));
  // Only a folder made here is recorded in tempSaveDir_, so one chosen by the caller is still
  // there after the harness is gone.
  if (options.saveDir.empty()) options.saveDir = tempSaveDir_.path = makeTempSaveDir();
  AppConfig config;
  config.headless = true;
  config.softwareRender = options.softwareRender;
  config.seed = options.seed;
  config.device = options.device;
  config.saveDir = options.saveDir;
  config.assetDir = options.assetDir.empty() ? defaultAssetDir() : options.assetDir;
  config.settings = std::move(options.settings);
  app_ = std::make_unique<App>(std::move(config));
  // Runs once app_ is set and before the harness has stepped a frame.
  if (options.boot) options.boot(*app_);
}

// An empty path means the caller supplied the folder, so nothing is removed. A failed removal
// lands in ec and is dropped, since a destructor should not throw.
Harness::OwnedFolder::~OwnedFolder() {
  if (path.empty()) return;
  std::error_code ec;
  fs::remove_all(path, ec);
}

namespace {
// The handler only stores the number, in a type a signal handler may write; step() does the
// reacting. Nothing resets it, so each later step() throws again.
volatile sig_atomic_t arrivedSignal = 0;
void noteSignal(int signal) { arrivedSignal = signal; }
}  // namespace

void endOnSignals() {
  struct sigaction action {};
  action.sa_handler = noteSignal;
  action.sa_flags = SA_RESETHAND;  // the second one ends the process
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND works per signal: after one SIGINT the next SIGINT has its default effect, while
  // a first SIGTERM is still noted.
  for (int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

int interruptedBy() { return arrivedSignal; }

void Harness::step() {
  // Checked between frames, so a frame is never cut short. Throwing lets a caller that catches it
  // unwind the stack, which runs destructors such as the one removing the temporary save folder;
  // death by the signal would skip them.
  if (const int signal = arrivedSignal) throw Interrupted{signal};
  Http& http = app_->http();
  // The wait comes ahead of the frame and its timeout is no error: the frame runs either way, and
  // only a warning is logged.
  if (http.busy() && !http.waitIdle(httpSettleMs_))
    log::warn("harness", "a request is still unanswered after " + std::to_string(int(httpSettleMs_)) +
                             " ms; its answer will come in a later frame");
  app_->step();
}

void Harness::frames(int n) {
  for (int i = 0; i < n; ++i) step();
}

// Runs whole frames until at least `ms` has passed, so it rounds up: 50 ms takes two frames, about
// 67 ms on the clock.
void Harness::wait(double ms) {
  if (ms <= 0) return;
  const double target = app_->now() + ms;
  // The clock moves in thirds of a millisecond: compare with a little slack so 4500 ms
  // is 135 frames, not 136.
  while (app_->now() + 1e-6 < target) step();
}

void Harness::tap(double x, double y, int count) {
  for (int i = 0; i < count; ++i) {
    app_->input().queueTouch(TouchPhase::Began, x, y);
    step();
    app_->input().queueTouch(TouchPhase::Ended, x, y);
    // The touch down took one frame and these are the other two, so a count of 2 takes six frames,
    // 200 ms.
    frames(kFramesPerTap - 1);
  }
}

void Harness::touch(TouchPhase phase, double x, double y) {
  app_->input().queueTouch(phase, x, y);
  step();
}

void Harness::drag(double x1, double y1, double x2, double y2, double ms) {
  // 200 ms gives 6 moves, and 8 frames with the touch down and up. At least one move is made even
  // for 0 ms, which also keeps the division by `moves` valid. At the last move f is 1, so it lands
  // on the end point before the release.
  const int moves = std::max(1, int(std::lround(ms / kFrameMs)));
  touch(TouchPhase::Began, x1, y1);
  for (int i = 1; i <= moves; ++i) {
    double f = double(i) / moves;
    touch(TouchPhase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
  }
  touch(TouchPhase::Ended, x2, y2);
}

bool Harness::press(const std::string& buttonId) {
  // liveButtons() runs bottom to top: the top-most match a finger can reach is the one pressed.
  std::vector<Button*> buttons = liveButtons();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    Button& b = **it;
    // A hidden or covered match is passed over for the next one beneath it.
    if (b.buttonId() != buttonId || !b.effectivelyVisible() || !reachablePointOf(*app_, b)) continue;
    // Calls the button directly and queues no touch. A refusal ends the search without running a
    // frame, and matches further down are not tried.
    if (!b.simulateRelease()) return false;
    step();
    return true;
  }
  return false;
}

// Picks the button by the same tests as press(), but runs no frame. The point is in content
// coordinates.
std::optional<Point> Harness::reachablePoint(const std::string& buttonId) {
  std::vector<Button*> buttons = liveButtons();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if ((*it)->buttonId() == buttonId && (*it)->effectivelyVisible())
      if (std::optional<Point> p = reachablePointOf(*app_, **it)) return p;
  return std::nullopt;
}

void Harness::key(const std::string& name) {
  // Down and up are queued together, ahead of the same single frame.
  app_->input().queueKey(name, KeyPhase::Down);
  app_->input().queueKey(name, KeyPhase::Up);
  step();
}

bool Harness::type(const std::string& text) {
  if (!app_->input().keyboardShown()) return false;
  for (size_t i = 0; i < text.size();) {
    size_t end = i + 1;
    // Keeps a UTF-8 character whole: a lead byte (0xC0 or above) takes along the continuation
    // bytes after it. "aé" is the bytes 61 C3 A9 and is queued as "a", then "é". The pieces are
    // all queued before one frame runs.
    if (static_cast<unsigned char>(text[i]) >= 0xC0)
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    app_->input().queueText(text.substr(i, end - i));
    i = end;
  }
  step();
  return true;
}

bool Harness::paste(const std::string& text) {
  if (!app_->input().keyboardShown()) return false;
  // Queued as one piece, however long, where type() queues character by character.
  app_->input().queueText(text);
  step();
  return true;
}

void Harness::appEvent(const std::string& type) {
  app_->input().queueAppEvent(type);
  step();
}

bool Harness::alert(const std::string& label) {
  // No frame runs when the press is not accepted.
  if (!app_->native().pressAlertButton(label)) return false;
  step();
  return true;
}

bool Harness::shot(const std::string& pngPath, std::string* error) {
  return app_->renderer().screenshot(pngPath, error);
}

nlohmann::json Harness::dump() const {
  const App& a = *app_;
  nlohmann::json j;
  j["content"] = {{"width", a.content().width}, {"height", a.content().height}, {"scale", a.contentScale()}};
  j["device"] = {{"platform", a.device().platform},
                 {"model", a.device().model},
                 {"pixelWidth", a.device().pixelWidth},
                 {"pixelHeight", a.device().pixelHeight}};
  j["clock"] = {{"ms", a.now()}, {"frame", a.clock().frame()}};
  j["scene"] = scene();
  j["previousScene"] = app_->scenes().previousName();
  // With no overlay this is JSON null, not an empty string.
  j["overlay"] = overlay().empty() ? nlohmann::json(nullptr) : nlohmann::json(overlay());
  j["alerts"] = alertsJson(app_->native().openAlerts());
  j["tree"] = dumpObject(app_->stage());
  j["fields"] = app_->scenes().fields();
  j["logs"] = {{"audio", audioLog(*app_)},
               {"http", httpLog(*app_)},
               {"alerts", alertsJson(app_->native().alertLog())},
               {"openedURLs", app_->native().openedURLs()}};
  return j;
}

bool Harness::writeDump(const std::string& path, std::string* error) const {
  return writeWholeFile(path, dump().dump(2) + '\n', error);
}

// Gives the first visible match, parents before children and lower siblings before higher ones,
// whereas press() prefers the top-most. The pointer leads into the live tree, so look the object
// up again after a step that may have removed it.
DisplayObject* Harness::find(const std::string& idOrName) const {
  DisplayObject* found = nullptr;
  walk(app_->stage(), [&](DisplayObject& o) {
    if (matches(o, idOrName) && o.effectivelyVisible()) found = &o;
    return !found;
  });
  return found;
}

std::vector<DisplayObject*> Harness::findAll(const std::string& idOrName) const {
  std::vector<DisplayObject*> all;
  walk(app_->stage(), [&](DisplayObject& o) {
    if (matches(o, idOrName)) all.push_back(&o);
    // Going on after each match visits the whole tree; unlike find(), hidden objects are collected
    // too.
    return true;
  });
  return all;
}

std::string Harness::textOf(const std::string& idOrName) const {
  DisplayObject* o = find(idOrName);
  const Text* t = o ? shownText(*o) : nullptr;
  // An empty result can mean no visible object, no visible text inside it, or a text that is
  // itself empty.
  return t ? t->text() : std::string();
}

std::string Harness::scene() const { return app_->scenes().currentName(); }

std::string Harness::overlay() const { return app_->scenes().overlayName(); }

std::optional<nlohmann::json> Harness::savedTable(const std::string& name) const {
  // loadDetailed() is used because load() would rename a corrupt file aside, and a look from a
  // test must not change the folder. Absent, saved with nothing and corrupt all come back as
  // nullopt.
  LoadResult r = app_->store().loadDetailed(name);
  if (r.status != LoadStatus::Table) return std::nullopt;
  return std::move(r.table);
}

}  // namespace engine::testing
