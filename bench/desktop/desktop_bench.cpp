// The desktop front end on the machine's OpenGL (llvmpipe under xvfb in CI): the time from
// exec to the first presented frame, and the cost of one gameplay frame at 1280x720, sim and
// drawing together. Budget: 16.7 ms a frame. Run by scripts/bench.sh under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

#include "engine/desktop/sdl_backend.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "runner/session.h"
#include "state/game_manager.h"

namespace {

std::filesystem::path Scratch() {
  const auto dir = std::filesystem::temp_directory_path() / "curbside-desktop-bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// exec, window, first scene, first frame drawn and saved, exit.
void BM_ExecToFirstPresentedFrame(benchmark::State& state) {
  const auto dir = Scratch();
  std::ofstream(dir / "empty.txt") << "";
  std::ostringstream command;
  command << "'" << CURBSIDE_EXECUTABLE << "' --scene MainMenu --window 1280x720 --script '"
          << (dir / "empty.txt").string() << "' --screenshot '" << (dir / "first.png").string()
          << "' --after 0 --data-dir '" << (dir / "data").string() << "' --config-dir '"
          << (dir / "config").string() << "' > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.str().c_str()) != 0) {
      state.SkipWithError("curbside did not run; is there a display?");
      break;
    }
  }
}
BENCHMARK(BM_ExecToFirstPresentedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Level 1 of a gameplay scene: by day the sun's shadow pass; by night, the busiest, the city's
// lamps, windows and headlamps.
void GameplayFrame(benchmark::State& state, const char* scene) {
  engine::log::SetConsoleOutput(false);
  const auto dir = Scratch();
  runner::Options options;
  options.scene = scene;
  options.dataDir = (dir / "data").string();
  options.configDir = (dir / "config").string();
  engine::desktop::DesktopSettings settings;
  settings.scripted = true;
  settings.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::ostringstream out;
  std::ostringstream err;
  runner::Session session(options, out, err, [&](engine::HeadlessBackend& feed) {
    return std::make_unique<engine::desktop::SdlBackend>(feed, settings);
  });
  std::string error;
  if (!session.OpenBackend(error) || !session.Start()) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  session.RunFrames(30);
  // The renderer's threads (llvmpipe draws on several) count too: process CPU time, not the
  // main thread's alone.
  auto processSeconds = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  const double before = processSeconds();
  for (auto _ : state) session.RunFrames(1);
  const double perFrame = (processSeconds() - before) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["process_cpu_ms"] = perFrame * 1000;
  state.counters["budget_share"] = perFrame / (1.0 / 60.0);
}
void BM_DayGameplayFrame(benchmark::State& state) { GameplayFrame(state, "GamePlay"); }
void BM_NightGameplayFrame(benchmark::State& state) { GameplayFrame(state, "GamePlayNight"); }
BENCHMARK(BM_DayGameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_NightGameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
