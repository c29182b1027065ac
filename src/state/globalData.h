#pragma once
// globalData: what each cat keeps across the rebuilding of a room. Every room scene is built
// afresh on each visit, but a cat keeps its place, the pets it has had while sad and its care
// cooldowns. Held in memory only: made at launch (after prop), never saved.
//
// A care cooldown: when a room meets a cat's need it sets the matching flag and starts a care
// timer; 20,000 ms later the timer clears that flag again, wherever the player is by then
// (the timers belong to no scene). Each cat has one timer per flag: a flag set again while
// its timer runs starts it afresh, so the flag lasts 20,000 ms from its latest setting.
#include <array>
#include <map>
#include <string>

#include "state/perLaunch.h"

namespace engine {
struct TimerEvent;
}

namespace globalData {

struct CatRecord {
  double x = 0, y = 0;       // where the cat stands in a room, content points
  int petCount = 0;          // pets given while sad, 0 to 4
  bool sadCatTimer = false;  // care flags: while one is set the cat cannot fall into that mood
  bool sickCatTimer = false;
  bool fedCatTimer = false;
  bool dirtyCatTimer = false;
};

enum class CareFlag { sadCatTimer, sickCatTimer, fedCatTimer, dirtyCatTimer };

// What a care timer carries: the cat id (under the name the rooms know it by) and the flag
// it was started for.
struct CareTimerData {
  std::string myParam1;
  CareFlag flag;
};

inline constexpr double careTimeMs = 20000;

struct State {
  // One record per cat id of prop::catTbl, from load on.
  std::map<std::string, CatRecord> cats;
  // Cat id to the latest care timer started for that cat.
  std::map<std::string, int> timerTbl;
  // Cat id to the running care timer of each flag (in CareFlag order; 0 for none).
  std::map<std::string, std::array<int, 4>> careTimers;
};
inline PerLaunch<State> state;
inline std::map<std::string, CatRecord>& cats = state.cats;
inline std::map<std::string, int>& timerTbl = state.timerTbl;

// Makes the twenty records: for each cat in catTbl order, x drawn from 30 to W - 80 and y
// from round(H * 0.42) to H - 30 (whole numbers; a fractional bound is cut down), the rest
// at rest. Start-up runs it once, after prop::load.
void load();

bool& flag(CatRecord& cat, CareFlag which);

// A need was met: sets the flag in the cat's record, starts its care timer in place of the
// one that flag of that cat may have running, and keeps the timer in timerTbl. Returns the
// timer id, or 0 for a cat id that has no record. The room sets the same flag on its own
// cat object.
int startCareTimer(const std::string& catId, CareFlag which);

// The callback of every care timer: clears the flag the fired timer was started for, in the
// record of the cat it carries. A timer that carries no cat id (or an unknown one) changes
// nothing.
void onTimer(const engine::TimerEvent& event);

}  // namespace globalData
