// The autopilot over every level of both gameplay scenes: the wall time of the whole set, and
// simulated seconds per wall second, overall and on the slowest level (a parking lot, where the
// autopilot's own path planning is most of the cost); and the busiest level alone, level 15 of
// both sets, the one with the most traffic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "autopilot/autoplay.h"
#include "game/game_module.h"
#include "platform/log.h"

namespace {

struct Tally {
  double simulated = 0, wall = 0, slowest = 1e18;  // slowest: simulated per wall second
  int levels = 0, won = 0;
};

// The levels (empty: every level) of both gameplay scenes, each set in a fresh run.
void PlayBothSets(const std::vector<int>& levels, Tally& tally) {
  for (const bool night : {false, true}) {
    game::ResetForNewRun();
    autopilot::AutoplayOptions options;
    options.night = night;
    options.levels = levels;
    options.base.assetsDir = CURBSIDE_ASSETS_DIR;  // the game's own, whatever ran before
    std::ostringstream progress;
    std::string error;
    for (const autopilot::LevelResult& result : autopilot::Autoplay(options, progress, error)) {
      tally.simulated += result.simulatedSeconds;
      tally.wall += result.wallSeconds;
      if (result.wallSeconds > 0) tally.slowest = std::min(tally.slowest, result.simulatedSeconds / result.wallSeconds);
      ++tally.levels;
      tally.won += result.outcome == autopilot::Outcome::Won;
    }
  }
}

void BM_AutoplayEveryLevel(benchmark::State& state) {
  engine::log::SetConsoleOutput(false);
  Tally tally;
  for (auto _ : state) PlayBothSets({}, tally);
  state.counters["levels"] = tally.levels;
  state.counters["won"] = tally.won;
  state.counters["sim_per_wall"] = tally.wall > 0 ? tally.simulated / tally.wall : 0;
  state.counters["sim_per_wall_slowest"] = tally.slowest;
}
BENCHMARK(BM_AutoplayEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AutoplayBusiestLevel(benchmark::State& state) {
  engine::log::SetConsoleOutput(false);
  Tally tally;
  for (auto _ : state) PlayBothSets({15}, tally);
  state.counters["won"] = tally.won;
  state.counters["sim_per_wall"] = tally.wall > 0 ? tally.simulated / tally.wall : 0;
}
BENCHMARK(BM_AutoplayBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
