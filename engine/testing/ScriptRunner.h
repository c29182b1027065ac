#pragma once
// Scenario scripts: timed inputs and checks, one command a line, run against a Harness.
//
//   # a comment: a line whose first character other than a space is '#'
//   wait MS                        advance the clock
//   frames N
//   tap X Y [COUNT]                content points
//   touch PHASE X Y                began | moved | ended | cancelled
//   drag X1 Y1 X2 Y2 MS
//   press ID                       release the visible factory button with that id that a
//                                  finger can reach (see Harness::press)
//   key NAME                       a down and an up event, e.g. back; while a text field
//                                  has the keyboard its editing keys: backspace, delete,
//                                  left, right, home, end, return
//   type TEXT                      types TEXT, a character at a time, into the text field
//                                  that has the keyboard (tap the field first)
//   paste TEXT                     pastes TEXT there in one piece
//   app EVENT                      e.g. applicationResume
//   alert LABEL                    press a button of the open alert
//   shot FILE.png
//   dump FILE.json
//   expect scene NAME
//   expect overlay NAME | expect overlay none
//   expect file NAME POINTER VALUE a JSON pointer into a saved table and its JSON value
//   expect object ID visible|hidden   by id or name; "hidden" needs the object to exist
//
// The last argument of press, alert, type, paste, shot, dump, expect scene/overlay, the VALUE of
// expect file and the ID of expect object run to the end of the line (the ID up to the
// last word), so they may hold spaces (not at their ends: a line is trimmed). Relative file
// names are taken from the working folder.
//
// Counts and durations have upper bounds, so that no line can keep a run going for hours:
//   wait MS, drag ... MS    at most kMaxScriptMs (ten minutes of game time)
//   frames N                at most kMaxScriptFrames (the same ten minutes)
//   tap ... COUNT           at most kMaxTaps
// A larger value is refused like any bad argument.
//
// The run stops at the first command that fails (a failed expect, an unknown command, bad
// arguments, a press with no such button, a shot or dump that cannot be written). Text
// from the script in a message is quoted, with bytes that are not printable escaped.
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace engine::testing {

inline constexpr double kMaxScriptMs = 10 * 60 * 1000;
inline constexpr int kMaxScriptFrames = int(kMaxScriptMs / kFrameMs);
inline constexpr int kMaxTaps = 100;

class Harness;

class ScriptRunner {
 public:
  explicit ScriptRunner(Harness& harness) : harness_(harness) {}

  // Runs the script; returns 0, or 1 with error() set to "NAME:LINE: what went wrong",
  // NAME being `scriptName`.
  int run(std::string_view script, const std::string& scriptName = "script");
  // Reads and runs a script file (named by its path in messages); 1 when it cannot be read.
  int runFile(const std::string& path);

  const std::string& error() const { return error_; }
  // Commands run so far (the failing one included).
  int commandsRun() const { return commandsRun_; }

 private:
  void runLine(std::string_view line);
  Harness& harness_;
  std::string error_;
  int commandsRun_ = 0;
};

}  // namespace engine::testing
