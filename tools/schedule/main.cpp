// catgame_schedule: touch schedules of the platform run, played headless.
//
//   catgame_schedule replay  FILE...   plays each schedule and says where its run ends
//   catgame_schedule trace   FILE      prints the cat frame by frame (and the course's objects)
//   catgame_schedule search  -l N      searches for a schedule that finishes level N
//   catgame_schedule windows FILE...   the closed-loop timing window of every touch
//   catgame_schedule centre  FILE...   moves every touch to the middle of its window
//   catgame_schedule repair  FILE...   mends a schedule where its run now ends
//   catgame_schedule noisy   FILE...   a player who errs by up to two frames, planned from FILE
//
// Several files (or attempts) are played by up to four processes at once (--jobs).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "engine/physics/Physics.h"
#include "game/gameGlobals.h"
#include "game/levelModule.h"
#include "jobs.h"
#include "measure.h"
#include "run.h"
#include "search.h"

using namespace schedule;

namespace {

// Callers get a schedule or an exception, so none of them tests for a failed read.
Schedule load(const std::string& file) {
  auto s = readSchedule(file);
  if (!s) throw CLI::ValidationError(file, "not a readable schedule");
  return *s;
}

// The same subcommand once per file, in processes of its own, when there are several.
bool fannedOut(const std::vector<std::string>& files, int jobs, const std::vector<std::string>& command,
               const std::vector<std::string>& rest) {
  // False means nothing was played and the caller must do the work in this process. A child is
  // given one file, so this test fails there and it plays the file itself instead of starting
  // children again.
  if (files.size() < 2 || jobs < 2) return false;
  std::vector<std::vector<std::string>> all;
  for (const std::string& f : files) {
    // Each argument list is the command, one file, then the shared options: with `rest` {"--gap",
    // "3"}, the file a.json becomes centre a.json --gap 3. `rest` has to carry whatever option
    // changes the result, as a child knows nothing else of this command line.
    std::vector<std::string> one = command;
    one.push_back(f);
    one.insert(one.end(), rest.begin(), rest.end());
    all.push_back(one);
  }
  // runJobs gives its results back in the order of `files`, whichever child ends first, so nothing
  // is shown until the last one is done.
  for (const std::string& out : runJobs(all, jobs)) std::cout << out << std::flush;
  return true;
}

std::string name(const Schedule& s) { return "level " + std::to_string(s.level) + " at " + std::to_string(s.height); }

void replay(const std::string& file) {
  const Schedule s = load(file);
  const Outcome o = playSchedule(s, maxRunFrames, true);
  std::printf("%s: %s at frame %d, distance %.1f, results \"%s\"\n", name(s).c_str(),
              o.finished ? "finished" : "not finished", o.endFrame, o.distance, o.screen.c_str());
}

void trace(const std::string& file, int from, int to, bool objects) {
  const Schedule s = load(file);
  Run run(s.level, s.height);
  // Listed before the first frame is played, while the objects stand where the course starts with
  // them.
  if (objects) {
    const LevelModule* l = run.module();
    // From x on the screen to metres of the course: the cat stands at x = 100, which is
    // totalDistance metres along. With totalDistance at 0, a box from x 500 to 600 is printed as
    // 400 to 500. One shift serves the whole list, as the course does not move while it is
    // printed.
    const double shift = l->totalDistance - 100;
    auto show = [&](const char* what, const engine::DisplayObject* o, int k) {
      if (!o) return;
      // Its box, not its x and y alone: those are where its anchor lies (an obstacle's bottom
      // middle, a star's centre).
      const engine::Box b = o->contentBounds();
      std::printf("%-10s %2d  x %8.1f .. %8.1f  y %6.1f .. %6.1f%s\n", what, k, b.xMin() + shift, b.xMax() + shift, b.yMin(),
                  b.yMax(), o->isVisible ? "" : "  hidden");
    };
    // Left, mid and right pieces are printed under their own map keys. A key of p_mid can hold
    // several pieces, so a "mid" number may come more than once.
    for (const auto& [k, o] : l->p_left) show("left", o.get(), k);
    for (const auto& [k, v] : l->p_mid)
      for (const auto& o : v) show("mid", o.get(), k);
    for (const auto& [k, o] : l->p_right) show("right", o.get(), k);
    // The plain lists from here on are numbered from 1, so the entry at index 0 is printed as 1.
    for (size_t i = 0; i < l->top_p_left.size(); ++i) show("top", l->top_p_left[i].get(), int(i + 1));
    for (size_t i = 0; i < l->star_2nd_jump.size(); ++i) show("2nd", l->star_2nd_jump[i].get(), int(i + 1));
    for (size_t i = 0; i < l->star_activate_platform.size(); ++i)
      show("activate", l->star_activate_platform[i].get(), int(i + 1));
    for (size_t i = 0; i < l->star_infinite_jump.size(); ++i) show("infinite", l->star_infinite_jump[i].get(), int(i + 1));
    for (size_t i = 0; i < l->portal_platform.size(); ++i) show("portal", l->portal_platform[i].get(), int(i + 1));
    // Each entry is a pair of pads printed under one number: index 0 as the low one, index 1 as
    // the high one.
    for (size_t i = 0; i < l->teleportation_platform.size(); ++i) {
      show("padLow", l->teleportation_platform[i][0].get(), int(i + 1));
      show("padHigh", l->teleportation_platform[i][1].get(), int(i + 1));
    }
    for (size_t i = 0; i < l->obstacleTbl.size(); ++i) show("obstacle", l->obstacleTbl[i].get(), int(i + 1));
  }
  // The cat's contacts as they are sent, after the frame's step: its fixture (number and
  // kind) and what it touches.
  int frame = 0;
  // Added before play() starts, so that contacts from the first frame on are heard. It prints as
  // the events come in, which puts contacts between the frame lines that the callback below
  // prints.
  run.harness().app().physics().addCollisionListener([&](const engine::CollisionEvent& e) {
    // `frame` holds the last number the play callback below was given, so contacts and frame lines
    // are cut to the same --from and --to, both ends included.
    if (frame < from || frame > to) return;
    // The cat can be either side of a contact. From here on the pair is sorted out: `thing` is
    // what is not the cat's side, and `fixture` is taken from the side that is the cat.
    const bool self = e.target && e.target->id == "Cat", other = e.other && e.other->id == "Cat";
    if (!self && !other) return;
    const engine::DisplayObject* thing = self ? e.other : e.target;
    const int fixture = self ? e.selfElement : e.otherElement;
    const auto kind = gamePlay::globals().physicsDataCat.getFixtureId("cat", fixture);
    std::printf("            %s  cat fixture %2d (%s)  %s \"%s\"\n", e.phase == engine::CollisionPhase::Began ? "began" : "ended",
                fixture, kind ? std::string(*kind).c_str() : "?", thing ? thing->id.c_str() : "?",
                thing ? thing->name.c_str() : "");
  });
  run.play(s.touches, maxRunFrames, [&](int f) {
    // Set before the range test, so that the listener knows the frame even while nothing is
    // printed.
    frame = f;
    if (f < from || f > to) return;
    const auto& g = gamePlay::globals();
    const CatView cat = run.cat();
    bool touch = false;
    // The finger is down from `began` up to, but not including, `ended`: a touch [10, 13] shows at
    // frames 10, 11 and 12.
    for (const Touch& t : s.touches) touch = touch || (t.began <= f && f < t.ended);
    // A -1 under jump or shadow says that the game has no such value at this frame.
    std::printf("frame %4d  course %7.1f  cat y %6.1f vy %7.1f  jump %2d  shadow %6.1f  %s%s\n", f,
                g.level->totalDistance, cat.y, cat.vy, g.isJump ? int(*g.isJump) : -1,
                g.catShadow ? g.catShadow->y : -1, touch ? "finger down" : "", cat.endless ? " rainbow" : "");
  });
  // Read after play() has returned, so this and the line from whereItEnded describe the same final
  // state.
  const Outcome o = run.outcome();
  std::printf("%s\n", whereItEnded(run).c_str());
  std::printf("ends at frame %d, distance %.1f, %s\n", o.endFrame, o.distance, o.finished ? "finished" : "not finished");
}

// The defaults carry meaning: `resume` -1 starts afresh while 0 goes on from the whole furthest
// schedule, `seed` 0 leaves the search's order alone, and an empty `out` stands for the stored
// schedules' folder.
struct SearchArgs {
  int level = 1, height = 320, budget = 12000, resume = -1;
  unsigned seed = 0;
  std::string out;
  bool debug = false;
};

int search(const SearchArgs& a) {
  const std::filesystem::path dir = a.out.empty() ? scheduleDir() : std::filesystem::path(a.out);
  Search search(a.level, a.height);
  // --resume reads this same path below, so a search is resumed with the level, height and --out
  // it was first run with.
  search.furthestFile_ = (dir / (scheduleName(a.level, a.height) + ".furthest")).string();
  search.setBudget(a.budget);
  search.debug_ = a.debug;
  if (a.seed) search.reseed(a.seed);
  std::optional<std::vector<Touch>> found;
  // Where the .furthest file cannot be read, `found` stays empty and the search below starts from
  // nothing.
  if (a.resume >= 0)
    if (auto furthest = readSchedule(search.furthestFile_)) {
      std::vector<Touch> prefix = furthest->touches;
      // Drops the last `resume` touches: of 20 touches, --resume 5 keeps 15. The min stops the
      // unsigned subtraction from wrapping, so --resume 30 keeps none.
      prefix.resize(prefix.size() - std::min(prefix.size(), size_t(a.resume)));
      // find() goes on from a prefix together with the result of playing it, so the two have to
      // belong to the same touches.
      found = search.find(prefix, search.play(prefix));
    }
  // Also the fallback when the resumed search finds nothing, since the shortened prefix may
  // already lead nowhere. It runs on the same Search object, with the settings made above.
  if (!found) found = search.find({}, search.play({}));
  if (!found) {
    std::fprintf(stderr, "no schedule finishes level %d at %d after %d runs\n", a.level, a.height, search.trials());
    return 1;
  }
  // A search that failed has returned 1 above, so it does not write over a stored schedule here.
  std::ofstream(dir / scheduleName(a.level, a.height)) << scheduleJson({a.level, a.height, *found});
  std::printf("level %d at %d: %zu touches, %d runs searched\n", a.level, a.height, found->size(), search.trials());
  return 0;
}

// Touches are counted from 0 in the code and from 1 in print, here as in the other tools' output.
std::string windowLine(const Window& w) {
  char head[120];
  std::snprintf(head, sizeof head, "  touch %3zu [%4d, %4d]  press -%d..+%d (%2d frames)  hold %2d..%2d  cat y %4.0f", w.touch + 1,
                w.at.began, w.at.ended, w.early, w.late, w.width(), w.holdMin, w.holdMax, w.catY);
  // What the failing shift ran into can name many objects: it is appended whole, not cut.
  return std::string(head) + (w.where.empty() ? "" : "  " + w.where) + "\n";
}

// The narrowest, the median and the narrow ones (a width of `narrow` frames or less).
std::string summary(const Schedule& s, const std::vector<Window>& ws, int narrow) {
  // The widths are sorted in a list of their own, because `ws` has to stay in touch order for the
  // lines printed at the end.
  std::vector<int> widths;
  for (const Window& w : ws) widths.push_back(w.width());
  std::sort(widths.begin(), widths.end());
  std::ostringstream o;
  // Without this return, front() and the median below would read from an empty list.
  if (widths.empty()) return name(s) + ": no touches\n";
  size_t atLeast3 = 0;
  for (int w : widths) atLeast3 += w >= 3;
  // For an even count the median is the upper of the two middle widths: 2, 4, 6, 9 gives index 2,
  // so 6.
  o << name(s) << ": " << ws.size() << " touches; press window narrowest " << widths.front() << ", median "
    << widths[widths.size() / 2] << " frames; " << atLeast3 << " of " << ws.size() << " at least 3 frames wide\n";
  for (const Window& w : ws)
    if (w.width() <= narrow) o << windowLine(w);
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Touch schedules of the platform run, played headless: replay, trace, search, "
               "timing windows, centring and a noisy player."};
  // Exactly one subcommand is taken per call, which is why several of them can share `files` and
  // why the branches after the parse exclude each other.
  app.require_subcommand(1);
  int jobs = 4;
  // Belongs to the program and not to a subcommand, so it goes before the subcommand's name:
  // --jobs 2 replay a.json b.json.
  app.add_option("--jobs,-j", jobs, "processes at once (1 to 4)")->check(CLI::Range(1, 4));

  std::vector<std::string> files;
  auto* replayCmd = app.add_subcommand("replay", "play each schedule and say where its run ends");
  // The files are checked to exist while the command line is parsed, so a mistyped name stops the
  // call before anything is played.
  replayCmd->add_option("files", files, "schedule files")->required()->check(CLI::ExistingFile);

  std::string traceFile;
  int from = 0, to = 100000;
  bool objects = false;
  auto* traceCmd = app.add_subcommand("trace", "print the cat frame by frame while a schedule plays");
  traceCmd->add_option("file", traceFile, "schedule file")->required()->check(CLI::ExistingFile);
  traceCmd->add_option("--from", from, "first frame printed");
  traceCmd->add_option("--to", to, "last frame printed");
  traceCmd->add_flag("--objects", objects, "list where the course's pieces, stars, portals, pads and obstacles stand");

  SearchArgs sa;
  auto* searchCmd = app.add_subcommand("search", "search for a schedule that finishes a level (deterministic)");
  searchCmd->add_option("--level,-l", sa.level, "level 1 to 11")->required()->check(CLI::Range(1, 11));
  searchCmd->add_option("--height", sa.height, "content height, 320 or 360")->check(CLI::IsMember({320, 360}));
  searchCmd->add_option("--out", sa.out, "folder for the schedule and its .furthest file (default: the stored ones)");
  searchCmd->add_option("--budget", sa.budget, "runs it may play");
  searchCmd->add_option("--seed", sa.seed, "another order of equal candidates: another search");
  searchCmd->add_option("--resume", sa.resume, "go on from the .furthest file without its last N touches");
  searchCmd->add_flag("--debug", sa.debug, "say on stderr what it tries");

  // The struct's own values serve as the defaults. Options are bound by reference, so these
  // variables must still be alive when the parse below fills them.
  WindowOptions wo;
  int narrow = 2;
  bool noHolds = false;
  auto* windowsCmd = app.add_subcommand("windows", "the closed-loop timing window of every touch");
  windowsCmd->add_option("files", files, "schedule files")->required()->check(CLI::ExistingFile);
  windowsCmd->add_option("--limit", wo.limit, "frames tried either side")->check(CLI::Range(1, 30));
  windowsCmd->add_option("--narrow", narrow, "list the windows this many frames wide or less");
  windowsCmd->add_flag("--no-holds", noHolds, "measure press windows only");
  bool all = false;
  windowsCmd->add_flag("--all", all, "list every touch's window");

  int gap = 3;
  std::string outDir;
  auto* centreCmd = app.add_subcommand("centre", "move every touch to the middle of its window");
  centreCmd->add_option("files", files, "schedule files")->required()->check(CLI::ExistingFile);
  centreCmd->add_option("--gap", gap, "frames at least between a release and the next press, where there is room");
  centreCmd->add_option("--out", outDir, "folder for the centred schedules (default: write over the files)");

  auto* repairCmd = app.add_subcommand("repair", "mend a schedule that no longer finishes where its run now ends");
  repairCmd->add_option("files", files, "schedule files")->required()->check(CLI::ExistingFile);

  NoisyOptions no;
  int attempts = 24;
  bool one = false;
  auto* noisyCmd = app.add_subcommand("noisy", "a player who plans a few touches ahead and errs on every touch");
  noisyCmd->add_option("files", files, "schedule files to plan from")->required()->check(CLI::ExistingFile);
  noisyCmd->add_option("--attempts", attempts, "attempts per schedule")->check(CLI::Range(1, 1000));
  noisyCmd->add_option("--error", no.error, "largest error of a press and of a release, frames")->check(CLI::Range(0, 10));
  noisyCmd->add_option("--ahead", no.ahead, "touches looked ahead");
  noisyCmd->add_option("--horizon", no.horizon, "frames looked ahead at least");
  noisyCmd->add_option("--seed", no.seed, "the first attempt's seed");
  noisyCmd->add_flag("--one", one, "play one attempt and print it as a line (what the parallel runs do)");
  std::string playedOut;
  noisyCmd->add_option("--played", playedOut, "with --one: write the touches pressed as a schedule file (to trace)");

  // Returns from main on a bad command line and after --help, so the code below sees values that
  // passed their checks.
  CLI11_PARSE(app, argc, argv);

  if (replayCmd->parsed()) {
    if (!fannedOut(files, jobs, {"replay"}, {}))
      for (const auto& f : files) replay(f);
    return 0;
  }
  if (traceCmd->parsed()) {
    trace(traceFile, from, to, objects);
    return 0;
  }
  if (searchCmd->parsed()) return search(sa);
  if (windowsCmd->parsed()) {
    wo.holds = !noHolds;
    // Hands the children each option of this subcommand. An option added to windowsCmd has to be
    // added here too, else several files would be measured with its default while a single file is
    // not.
    std::vector<std::string> rest = {"--limit", std::to_string(wo.limit), "--narrow", std::to_string(narrow)};
    if (noHolds) rest.push_back("--no-holds");
    if (all) rest.push_back("--all");
    if (fannedOut(files, jobs, {"windows"}, rest)) return 0;
    for (const auto& f : files) {
      const Schedule s = load(f);
      // Called as each touch is measured, so --all shows progress on a long schedule. The summary
      // after it lists the narrow touches again.
      const auto ws = windows(s, wo, [&](const Window& w) {
        if (all) std::cout << windowLine(w) << std::flush;
      });
      std::cout << summary(s, ws, narrow) << std::flush;
    }
    return 0;
  }
  if (repairCmd->parsed()) {
    if (fannedOut(files, jobs, {"repair"}, {})) return 0;
    for (const auto& f : files) {
      const Schedule s = load(f);
      const Schedule r = repaired(s);
      // repaired() gives back no touches when it finds no mend. The file is then left alone, not
      // overwritten with an empty schedule.
      if (r.touches.empty()) {
        std::cout << name(s) << ": no mend found near where the run ends\n";
        continue;
      }
      // A schedule that already finishes comes back unchanged, and its file is not rewritten.
      if (r.touches != s.touches) std::ofstream(f) << scheduleJson(r);
      std::cout << name(s) << (r.touches == s.touches ? ": finishes as it is\n" : ": mended\n");
    }
    return 0;
  }
  if (centreCmd->parsed()) {
    std::vector<std::string> rest = {"--gap", std::to_string(gap)};
    if (!outDir.empty()) rest.insert(rest.end(), {"--out", outDir});
    // Made before the children start, so they find it there. Each child makes the same call, which
    // does nothing for a folder that exists.
    if (!outDir.empty()) std::filesystem::create_directories(outDir);
    if (fannedOut(files, jobs, {"centre"}, rest)) return 0;
    for (const auto& f : files) {
      const Schedule s = load(f);
      std::vector<Window> ws;
      // The callback comes once per touch, in order, after that touch is settled, so `ws` lines up
      // with the touches of `c`. These windows measure presses without holds.
      const Schedule c = centred(s, gap, [&](const Window& w) { ws.push_back(w); });
      // No touches is how centred() says that the run fails. Skipping here keeps the input from
      // being replaced by an empty schedule.
      if (c.touches.empty()) {
        std::cout << name(s) << ": the schedule does not finish; left as it is\n";
        continue;
      }
      // With --out just the file's own name is kept, so inputs from different folders need
      // different names: a/x.json and b/x.json would both go to x.json there.
      const std::filesystem::path out =
          outDir.empty() ? std::filesystem::path(f) : std::filesystem::path(outDir) / std::filesystem::path(f).filename();
      if (!(std::ofstream(out) << scheduleJson(c))) {
        std::cerr << "cannot write " << out << "\n";
        return 1;
      }
      // `narrow` is still 2 here, as --narrow belongs to the windows subcommand.
      std::cout << "centred " << summary(c, ws, narrow) << std::flush;
    }
    return 0;
  }
  if (noisyCmd->parsed()) {
    // This is the child's side of the fan-out below: one attempt with one seed, from the first
    // file.
    if (one) {
      const Schedule plan = load(files.at(0));
      const Attempt a = noisyAttempt(plan, no);
      if (!playedOut.empty() && !(std::ofstream(playedOut) << scheduleJson({plan.level, plan.height, a.played}))) {
        std::cerr << "cannot write " << playedOut << "\n";
        return 1;
      }
      // The parent reads this line back by position (finished, end frame, touches, share), so the
      // order here and the extraction below must change together. A lost attempt may read 0 1234
      // 41 0.6312.
      std::printf("%d %d %zu %.4f\n", a.finished ? 1 : 0, a.endFrame, a.touches, a.share);
      return 0;
    }
    // fannedOut() is not used, as the unit of work is an attempt and not a file. Even a single
    // file with --jobs 1 goes through child processes, so each attempt has a game of its own.
    std::vector<std::vector<std::string>> all;
    // Jobs are laid out file by file, attempt by attempt. Attempt i takes seed + i: with --seed 5
    // and three attempts, each file is played with 5, 6 and 7. The same draws can be had again by
    // passing one of these seeds with --one.
    for (const auto& f : files)
      for (int i = 0; i < attempts; ++i)
        all.push_back({"noisy", f, "--one", "--error", std::to_string(no.error), "--ahead", std::to_string(no.ahead),
                       "--horizon", std::to_string(no.horizon), "--seed", std::to_string(no.seed + std::uint64_t(i))});
    const std::vector<std::string> out = runJobs(all, jobs);
    for (size_t fi = 0; fi < files.size(); ++fi) {
      const Schedule s = load(files[fi]);
      int won = 0;
      double share = 0;
      std::map<std::pair<int, size_t>, int> ends;  // frame and touches pressed of the attempts lost
      for (int i = 0; i < attempts; ++i) {
        // The job's index from the layout above: with 24 attempts, attempt 3 of the second file is
        // out[27].
        std::istringstream line(out[fi * size_t(attempts) + size_t(i)]);
        // The zeros stand where a child wrote nothing: such an attempt counts as lost at frame 0,
        // with no touches and no share of the course.
        int finished = 0, end = 0;
        size_t touches = 0;
        double sh = 0;
        line >> finished >> end >> touches >> sh;
        won += finished;
        share += sh;
        // Attempts that ended at the same frame after the same number of touches share one entry,
        // and the map keeps the entries sorted by frame.
        if (!finished) ++ends[{end, touches}];
      }
      // `attempts` is at least 1 by its range check, so the divisions hold. 18 won of 24 prints 75
      // %, and the shares, each from 0 to 1, are averaged over won and lost attempts alike.
      std::printf("%s: %d of %d attempts finished (%.0f %%), %.0f %% of the course on average\n", name(s).c_str(), won,
                  attempts, 100.0 * won / attempts, 100.0 * share / attempts);
      if (!ends.empty()) {
        std::printf("  the others end at frame");
        // Two attempts lost at frame 900 after 30 touches print as 900 (touch 30) x2.
        for (const auto& [at, n] : ends) std::printf(" %d (touch %zu)%s", at.first, at.second, n > 1 ? (" x" + std::to_string(n)).c_str() : "");
        std::printf("\n");
      }
    }
    return 0;
  }
  return 0;
}
