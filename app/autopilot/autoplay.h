#pragma once
// `curbside --headless --autoplay [LEVELS] [--night]`: plays each level with the player's own
// inputs, prints one table row per level and a summary, shows progress on standard error,
// and records the run when asked. A run of consecutive levels is one session that moves on
// with the next-level control; any other level starts a session of its own.
#include <iosfwd>
#include <string>
#include <vector>

#include "autopilot/level_player.h"
#include "runner/session.h"

namespace autopilot {

struct AutoplayOptions {
  std::vector<int> levels;  // empty: every level the scene holds data for
  bool night = false;
  std::string record;       // a replay file to write; empty: none
  std::string results;      // a JSON file of the results; empty: none
  bool checkTimes = false;  // a won level whose countdown no longer leaves the margin fails
  runner::Options base;     // seed, assets; the folders are the run's own
};

struct LevelResult {
  int level = 0;
  Outcome outcome = Outcome::NoLevel;
  float timeLeft = 0;
  int bumps = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  int32_t countdown = 0;     // as shipped; 0: the level has none
  double playSeconds = 0;    // from the level's start to its last objective
  int32_t measuredCountdown = 0;  // what the measured time asks for
  bool timesHold = true;     // the shipped countdown leaves the margin
  std::string note;
};

// Plays the levels; every result in order. `err` gets progress.
std::vector<LevelResult> Autoplay(const AutoplayOptions& options, std::ostream& err, std::string& error);

// The table and the summary; the exit code is 0 only when every level was won (and, with
// `checkTimes`, every countdown leaves its margin).
int PrintResults(const std::vector<LevelResult>& results, bool night, bool checkTimes, std::ostream& out);
bool WriteResults(const std::string& path, const std::vector<LevelResult>& results, bool night, std::string& error);

}  // namespace autopilot
