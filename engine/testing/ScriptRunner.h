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
//   key NAME                       a down and an up event, e.g. back
//   app EVENT                      e.g. applicationResume
//   alert LABEL                    press a button of the open alert
//   shot FILE.png
//   dump FILE.json
//   expect scene NAME
//   expect overlay NAME | expect overlay none
//   expect file NAME POINTER VALUE a JSON pointer into a saved table and its JSON value
//   expect object ID visible|hidden   by id or name; "hidden" needs the object to exist
//
// The last argument of press, alert, shot, dump, expect scene/overlay, the VALUE of
// expect file and the ID of expect object run to the end of the line (the ID up to the
// last word), so they may hold spaces. Relative file names are
// taken from the working folder.
//
// The run stops at the first command that fails (a failed expect, an unknown command, bad
// arguments, a press with no such button, a shot or dump that cannot be written).
#include <string>
#include <string_view>

namespace engine::testing {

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
