/*
 * Plays a list of levels without a person at the controls and reports how each one went, as a
 * table and as JSON. Autoplay groups consecutive levels into sessions; in each, a LevelPlayer
 * gives the input and PlayLevel runs the frames until there is an outcome. The LevelResult rows
 * then feed PrintResults, which also decides the exit code, and WriteResults. Problems with a
 * session or an output file are told through the error string, while a lost level is just a row.
 */
#include "autopilot/autoplay.h"

#include <spdlog/fmt/fmt.h>

#include <chrono>
#include <sstream>
#include <ostream>

#include "autopilot/level_list.h"
#include "autopilot/level_times.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/paths.h"
#include "replay/content_hash.h"
#include "replay/recorded_run.h"

namespace autopilot {

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFirstParkingLevel = 16;

std::string LevelName(int level, bool night) { return fmt::format("{} {}", night ? "night" : "day", level); }

// The level-set mode a level button of this level stores.
int32_t ModeOf(int level, bool night) { return (level >= kFirstParkingLevel ? 2 : 0) + (night ? 1 : 0); }

// Plays one level in a running session, from the frame its scene may still be loading.
LevelResult PlayLevel(runner::Session& session, RoutePlanner& planner, LevelPlayer& player) {
  LevelResult result;
  result.level = player.level();
  const auto wallStart = Clock::now();
  long frames = 0;
  Outcome outcome = Outcome::Playing;
  // Step looks at the game before each frame and queues input for it, so the Step that returns the
  // verdict adds no frame to the count. A session that stops by itself would leave the outcome at
  // Playing forever, hence the break with GaveUp.
  while ((outcome = player.Step()) == Outcome::Playing) {
    session.RunFrames(1);
    ++frames;
    if (session.stopped()) {
      outcome = Outcome::GaveUp;
      break;
    }
  }
  (void)planner;
  result.outcome = outcome;
  result.timeLeft = player.timeLeft();
  result.note = player.note();
  result.countdown = player.countdown();
  result.bumps = player.bumps();
  result.playSeconds = player.playSeconds();
  // Times are judged for wins only; on other outcomes timesHold keeps its default of true, so
  // readers must check the outcome too. A countdown of 0 means the level is untimed and holds by
  // definition.
  if (outcome == Outcome::Won) {
    result.measuredCountdown = CountdownFor(result.playSeconds, result.level);
    result.timesHold = result.countdown == 0 || LeavesMargin(result.countdown, result.playSeconds, result.level);
  }
  if (outcome != Outcome::Won) result.note += (result.note.empty() ? "" : "; ") + player.Whereabouts();
  result.simulatedSeconds = frames * static_cast<double>(session.options().frameTime);
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
  return result;
}
}  // namespace

std::vector<LevelResult> Autoplay(const AutoplayOptions& options, std::ostream& err, std::string& error) {
  const std::string scene = options.night ? "GamePlayNight" : "GamePlay";
  // The run's assets: the sessions set them only once they start.
  const std::string assets = options.base.assetsDir.empty() ? engine::Paths::AssetsDir() : options.base.assetsDir;
  // A list given by the caller is not checked against the scene: a level that never starts ends as
  // NoLevel once LevelPlayer has waited 15 simulated seconds.
  std::vector<int> levels = options.levels.empty() ? LevelsWithData(assets, scene) : options.levels;
  if (levels.empty()) {
    error = fmt::format("the scene {} holds no level data to play", scene);
    return {};
  }
  replay::ReplayFile recording;
  if (!options.record.empty()) {
    recording.content = replay::ContentHash(assets);
  }
  const std::unique_ptr<RoutePlanner> planner = MakeRoutePlanner();
  std::vector<LevelResult> results;
  size_t next = 0;
  // With 3,4,5,16 all won, the first session plays 3 to 5 and the second plays 16. If 4 is lost, 5
  // gets a fresh session. The inner loop advances next at least once per session, so this loop
  // ends.
  while (next < levels.size()) {
    // One session: this level, then on through the next-level control while the list counts up.
    replay::SessionFolders folders;
    replay::SessionStart start;
    start.seed = options.base.seed;
    start.scene = scene;
    start.level = levels[next];
    start.dayNight = ModeOf(levels[next], options.night);
    replay::PrepareStart(start, folders.data(), folders.config());
    runner::Options sessionOptions = options.base;
    sessionOptions.dataDir = folders.data();
    sessionOptions.configDir = folders.config();
    sessionOptions.scene = scene;
    sessionOptions.maxSeconds = 1e6;
    // The recorder is declared before the session and so outlives it. Attach has to come before
    // the session is built from these options, Observe after it exists, and Take once its last
    // level is over.
    replay::Recorder recorder;
    if (!options.record.empty()) recorder.Attach(sessionOptions);
    std::ostringstream sessionErr;
    runner::Session session(sessionOptions, sessionErr, sessionErr);
    replay::ApplyStart(start);
    if (!options.record.empty()) recorder.Observe(session);
    if (!session.Start()) {
      error = fmt::format("cannot start the scene {}", scene);
      return results;
    }
    while (next < levels.size()) {
      const int level = levels[next];
      err << fmt::format("autoplay: level {} of {} ({})\n", next + 1, levels.size(), LevelName(level, options.night));
      // A new player per level restarts the frame count and the give-up deadline; its first steps
      // may just wait for the next level to load.
      LevelPlayer player(session, *planner, level);
      results.push_back(PlayLevel(session, *planner, player));
      ++next;
      // next already points at the following entry here. After level 5, only a 6 continues the
      // session; an 8 or another 5 ends it. PressNext comes last, so the button is not pressed
      // when nothing follows.
      const bool onward = results.back().outcome == Outcome::Won && next < levels.size() && levels[next] == level + 1;
      if (!onward || !player.PressNext()) break;
    }
    if (!options.record.empty()) recording.sessions.push_back(recorder.Take(start, sessionOptions.frameTime));
  }
  if (!options.record.empty() && !replay::WriteReplayFile(options.record, recording, error)) return results;
  return results;
}

int PrintResults(const std::vector<LevelResult>& results, bool night, bool checkTimes, std::ostream& out) {
  out << fmt::format("{:<10} {:<9} {:>10} {:>6} {:>10} {:>10}  {}\n", "level", "result", "time left", "bumps",
                     "sim time", "wall time", "note");
  int won = 0;
  double simulated = 0, wall = 0;
  for (const LevelResult& result : results) {
    out << fmt::format("{:<10} {:<9} {:>8.0f} s {:>6} {:>8.1f} s {:>8.2f} s  {}\n", LevelName(result.level, night),
                       OutcomeName(result.outcome), result.timeLeft, result.bumps, result.simulatedSeconds,
                       result.wallSeconds, result.note);
    // With checkTimes, a win whose countdown is too tight is not counted and gets an extra line
    // below its row. Three wins with one such countdown print "2 of 3" and return 1.
    if (result.outcome == Outcome::Won && (!checkTimes || result.timesHold)) ++won;
    if (checkTimes && result.outcome == Outcome::Won && !result.timesHold) {
      out << fmt::format("  {}: the countdown of {} s no longer leaves the margin over {:.1f} s; rerun "
                         "scripts/measure-level-times.py (it asks {} s)\n",
                         LevelName(result.level, night), result.countdown, result.playSeconds, result.measuredCountdown);
    }
    simulated += result.simulatedSeconds;
    wall += result.wallSeconds;
  }
  out << fmt::format("summary: {} of {} won{}; {:.1f} s simulated in {:.2f} s wall ({:.0f}x real time)\n", won,
                     results.size(), checkTimes ? " within their margins" : "", simulated, wall, wall > 0 ? simulated / wall : 0.0);
  // No results would otherwise pass as 0 of 0 won, so an empty run returns 1.
  return !results.empty() && won == static_cast<int>(results.size()) ? 0 : 1;
}

}  // namespace autopilot

namespace autopilot {

bool WriteResults(const std::string& path, const std::vector<LevelResult>& results, bool night, std::string& error) {
  engine::Json rows = engine::Json::array();
  for (const LevelResult& result : results) {
    engine::Json bands = engine::Json::array();
    // The bands depend on the level number alone, so lost levels list them as well.
    for (const RewardBand& band : RewardBandsFor(result.level)) {
      bands.push_back({{"MinTime", band.minTime}, {"MaxTime", band.maxTime}, {"Coins", band.coins}});
    }
    rows.push_back({{"level", result.level},
                    {"night", night},
                    {"result", OutcomeName(result.outcome)},
                    {"timeLeft", result.timeLeft},
                    {"bumps", result.bumps},
                    {"simulatedSeconds", result.simulatedSeconds},
                    {"wallSeconds", result.wallSeconds},
                    {"countdown", result.countdown},
                    {"playSeconds", result.playSeconds},
                    {"measuredCountdown", result.measuredCountdown},
                    {"rewardBands", bands},
                    {"note", result.note}});
  }
  if (!engine::files::WriteAllText(path, rows.dump(1) + "\n")) {
    error = fmt::format("cannot write {}", path);
    return false;
  }
  return true;
}

}  // namespace autopilot
