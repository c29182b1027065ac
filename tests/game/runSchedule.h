#pragma once
// Touch schedules of the platform run: the frames at which a finger goes down ("began") and
// comes up ("ended"), counted from the first frame of the run, played into the game scene
// through the harness as a player's touches. The stored schedules (tests/fixtures/schedules)
// prove each level finishable on a phone (content height 320) and on a tablet (360); the
// search that finds them is ScheduleSearch in schedule_test.cpp.
//
// A schedule file is JSON: {"level": 1, "height": 320, "touches": [[began, ended], ...]}.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "gameHarness.h"
#include "state/prop.h"

namespace gametest {

struct Touch {
  int began, ended;
};

struct Schedule {
  int level = 1;
  int height = 320;  // content height: 320 (a phone) or 360 (a tablet)
  std::vector<Touch> touches;
};

// How a played schedule ended.
struct Outcome {
  bool finished = false;  // the cat reached the finish
  int endFrame = 0;       // the last frame in which the course still moved
  double distance = 0;    // the level's totalDistance then
  bool overlay = false;   // the results overlay was shown
  std::string screen;     // its "screen" parameter
};

// The device of a content height: 568 x 320 (1136 x 640 pixels) or 480 x 360 (iPad).
inline et::HarnessOptions deviceOf(int height) {
  et::HarnessOptions o = options();
  if (height == 360) {
    o.device.model = "iPad";
    o.device.pixelWidth = 2048, o.device.pixelHeight = 1536;
  } else {
    o.device.model = "Desktop";
    o.device.pixelWidth = 1136, o.device.pixelHeight = 640;
  }
  return o;
}

// A harness at home, then in a run of `level` with cat1 (no first-play page): frame 0 of
// the run is the first frame after this returns.
inline std::unique_ptr<et::Harness> startRun(int level, int height) {
  auto h = atHome(deviceOf(height));
  auto& fields = h->app().scenes().fields();
  fields["selectLevel"] = level;
  fields["selectCat"] = "cat1";
  prop::isPlayingFirstTime[std::string(prop::levelId(size_t(level)))] = false;
  h->app().scenes().gotoScene("gamePlay");
  h->frames(2);
  return h;
}

// Plays the schedule in a run started by startRun until the course stops moving (or
// `maxFrames`), then, when `toResults`, until the results overlay shows. Frame f delivers
// the touches of frame f and nothing else steps the game. `perFrame` sees each frame's
// number before its touches go in.
template <class PerFrame>
Outcome playSchedule(et::Harness& h, const Schedule& s, int maxFrames, bool toResults, PerFrame perFrame) {
  Outcome out;
  LevelModule* level = gamePlay::globals().level;
  if (!level) return out;
  size_t next = 0;
  bool down = false;
  double last = level->totalDistance;
  int still = 0;
  for (int f = 0; f < maxFrames; ++f) {
    perFrame(f);
    if (down && next < s.touches.size() && s.touches[next].ended == f) {
      h.app().input().queueTouch(engine::TouchPhase::Ended, 200, 200);
      down = false;
      ++next;
    }
    if (!down && next < s.touches.size() && s.touches[next].began == f) {
      h.app().input().queueTouch(engine::TouchPhase::Began, 200, 200);
      down = true;
    }
    h.frames(1);
    const double now = level->totalDistance;
    if (now != last) {
      out.endFrame = f;
      out.distance = now;
      still = 0;
    } else if (++still >= 3) {
      break;
    }
    last = now;
  }
  if (toResults)
    for (int f = 0; f < 120 && h.overlay() != "gameover"; ++f) h.frames(1);
  if (h.overlay() == "gameover") {
    out.overlay = true;
    out.screen = resultScreen(h);
  }
  out.finished = level->cat_glass ? level->cat_glass->isVisible : out.screen == "Welldone";
  return out;
}

inline Outcome playSchedule(et::Harness& h, const Schedule& s, int maxFrames, bool toResults) {
  return playSchedule(h, s, maxFrames, toResults, [](int) {});
}

// --- the stored schedules

inline std::filesystem::path scheduleDir() {
  return std::filesystem::path(CATGAME_SOURCE_DIR) / "tests" / "fixtures" / "schedules";
}
inline std::string scheduleName(int level, int height) {
  return std::string(level < 10 ? "level0" : "level") + std::to_string(level) + "_" + std::to_string(height) + ".json";
}

inline std::optional<Schedule> readSchedule(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("touches") || !j["touches"].is_array()) return std::nullopt;
  Schedule s;
  s.level = j.value("level", 0);
  s.height = j.value("height", 0);
  for (const auto& t : j["touches"]) {
    if (!t.is_array() || t.size() != 2 || !t[0].is_number_integer() || !t[1].is_number_integer()) return std::nullopt;
    s.touches.push_back({t[0].get<int>(), t[1].get<int>()});
  }
  return s;
}

inline std::string scheduleJson(const Schedule& s, const nlohmann::json& notes = nlohmann::json::object()) {
  std::ostringstream o;
  o << "{\"level\": " << s.level << ", \"height\": " << s.height;
  for (const auto& [k, v] : notes.items()) o << ", \"" << k << "\": " << v.dump();
  o << ",\n \"touches\": [";
  for (size_t i = 0; i < s.touches.size(); ++i)
    o << (i ? (i % 8 ? ", " : ",\n   ") : "") << "[" << s.touches[i].began << ", " << s.touches[i].ended << "]";
  o << "]}\n";
  return o.str();
}

}  // namespace gametest
