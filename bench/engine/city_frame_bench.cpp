// A whole headless frame of a city level (one physics step, the traffic driving its loops)
// against a bare Box2D step of the same world, alternating in one loop; the allocations of our
// frame are counted. Then the headless rate: frames of 1/60 s through the engine's backend,
// as the runner plays them.
#include <benchmark/benchmark.h>

#include "engine/backend/headless_backend.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "game/game_module.h"
#include "support/alloc_counter.h"
#include "support/bare_world.h"
#include "support/city_scene.h"
#include "support/paired_timer.h"

namespace {

constexpr float kStep = 0.02f;  // a frame of one physics step
// Both sides run the same steps from the same start: traffic queues and bunches, so a step
// costs what it does at its point of the run.
constexpr int kSteps = 3000;
// Frames before measuring, so the lists that grow with the world (trigger pairs, candidate
// pairs, contacts) have reached their size: a steady-state frame reuses them.
constexpr int kWarmUp = 500;

struct City {
  engine::Engine headless{std::make_unique<engine::HeadlessBackend>()};
  explicit City(int cars) {
    bench::BenchAssets();
    game::RegisterTypes();
    headless.runtime().LoadSceneImmediately(bench::WriteCityScene(cars));
  }
};

void BM_CityFrame(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)));
  engine::Runtime& runtime = city.headless.runtime();
  for (int i = 0; i < kWarmUp; ++i) runtime.RunFrame(kStep);
  bench::BareWorld bare(engine::PhysicsWorld::Get().world());
  bench::PairedTimer timer(state);
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    timer.Ours([&] { runtime.RunFrame(kStep); });
    allocations += bench::AllocationCount() - before;
    bare.FollowVelocities();
    timer.Baseline([&] { bare.Step(kStep); });
  }
  timer.Report(state);
  const double frames = static_cast<double>(state.iterations());
  state.counters["cars"] = static_cast<double>(state.range(0));
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  benchmark::DoNotOptimize(bare.stays());
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(20)->Arg(80)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// Simulated seconds per wall second, frames of 1/60 s as the headless runner plays them.
void BM_HeadlessRate(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUp; ++i) city.headless.RunFrame();
  for (auto _ : state) city.headless.RunFrame();
  state.counters["cars"] = static_cast<double>(state.range(0));
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRate)->Arg(0)->Arg(20)->Arg(80)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
