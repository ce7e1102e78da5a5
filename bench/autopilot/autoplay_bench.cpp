// The autopilot over every level of both gameplay scenes: the wall time of the whole set, and
// simulated seconds per wall second, overall and on the slowest level (a parking lot, where the
// autopilot's own path planning is most of the cost); and the busiest level alone, level 15 of
// both sets, the one with the most traffic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>

#include "autopilot/autoplay.h"
#include "game/game_module.h"
#include "platform/log.h"

namespace {

void BM_AutoplayEveryLevel(benchmark::State& state) {
  engine::log::SetConsoleOutput(false);
  double simulated = 0, wall = 0, slowest = 1e18;
  int levels = 0, won = 0;
  for (auto _ : state) {
    for (const bool night : {false, true}) {
      game::ResetForNewRun();
      autopilot::AutoplayOptions options;
      options.night = night;
      options.base.assetsDir = CURBSIDE_ASSETS_DIR;  // the game's own, whatever ran before
      std::ostringstream progress;
      std::string error;
      for (const autopilot::LevelResult& result : autopilot::Autoplay(options, progress, error)) {
        simulated += result.simulatedSeconds;
        wall += result.wallSeconds;
        if (result.wallSeconds > 0) slowest = std::min(slowest, result.simulatedSeconds / result.wallSeconds);
        ++levels;
        won += result.outcome == autopilot::Outcome::Won;
      }
    }
  }
  state.counters["levels"] = levels;
  state.counters["won"] = won;
  state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
  state.counters["sim_per_wall_busiest"] = slowest;
}
BENCHMARK(BM_AutoplayEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AutoplayBusiestLevel(benchmark::State& state) {
  engine::log::SetConsoleOutput(false);
  double simulated = 0, wall = 0;
  int won = 0;
  for (auto _ : state) {
    for (const bool night : {false, true}) {
      game::ResetForNewRun();
      autopilot::AutoplayOptions options;
      options.night = night;
      options.base.assetsDir = CURBSIDE_ASSETS_DIR;  // the game's own, whatever ran before
      options.levels = {15};
      std::ostringstream progress;
      std::string error;
      for (const autopilot::LevelResult& result : autopilot::Autoplay(options, progress, error)) {
        simulated += result.simulatedSeconds;
        wall += result.wallSeconds;
        won += result.outcome == autopilot::Outcome::Won;
      }
    }
  }
  state.counters["won"] = won;
  state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_AutoplayBusiestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
