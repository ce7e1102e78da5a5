// Ten minutes of a city level with 80 traffic cars, frames of 1/60 s as the headless runner
// plays them; prints the peak resident memory of the process and the allocations per frame
// of the last minute.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/backend/headless_backend.h"
#include "engine/engine.h"
#include "game/game_module.h"
#include "support/alloc_counter.h"
#include "support/city_scene.h"

int main(int argc, char** argv) {
  const int cars = argc > 1 ? std::atoi(argv[1]) : 80;
  const long frames = argc > 2 ? std::atol(argv[2]) : 10L * 60 * 60;
  bench::BenchAssets();
  engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
  game::RegisterTypes();
  if (!headless.runtime().LoadSceneImmediately(bench::WriteCityScene(cars))) return 1;
  const long lastMinute = frames > 3600 ? frames - 3600 : 0;
  uint64_t allocationsAtLastMinute = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long frame = 0; frame < frames; ++frame) {
    if (frame == lastMinute) allocationsAtLastMinute = bench::AllocationCount();
    headless.RunFrame();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "{\"cars\": %d, \"frames\": %ld, \"peak_rss_kb\": %ld, \"sim_s_per_wall_s\": %.1f, "
      "\"allocs_per_frame_last_minute\": %.3f}\n",
      cars, frames, usage.ru_maxrss, static_cast<double>(frames) / 60.0 / wall,
      static_cast<double>(bench::AllocationCount() - allocationsAtLastMinute) /
          static_cast<double>(frames - lastMinute));
  return 0;
}
