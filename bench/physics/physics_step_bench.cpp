// One physics step of a city block: 20 traffic cars with door-handle triggers, 10 passengers,
// 12 parking and pick-up triggers and 40 buildings, through our layer (transform sync,
// trigger tracking, event delivery) against a bare Box2D step of a copy of the same world,
// whose triggers are Box2D sensors; the two alternate step by step. No behaviours drive the
// cars and no rays are cast: the city frame benchmark measures the game's frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/backend/headless_backend.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "support/bare_world.h"
#include "support/paired_timer.h"

namespace {

constexpr int kCars = 20;
constexpr int kPassengers = 10;
constexpr int kZones = 12;
constexpr int kBuildings = 40;
constexpr int kFlipEvery = 150;  // cars turn round now and then to stay in the block
// Both sides run the same steps from the same start: the block is not in a steady state (cars
// bump into each other and stop), so a step costs what it does at its point of the run.
constexpr int kSteps = 3000;

struct StayCounter : engine::Behaviour {
  long stays = 0;
  void OnTriggerStay(engine::Collider&) override { ++stays; }
};

engine::Vec3 CarStart(int i) { return {static_cast<float>((i % 5) * 12), 0, static_cast<float>((i / 5) * 15)}; }
// Set again at each turn, so a car that bumped into something drives on.
engine::Vec3 CarVelocity(int i, long step) {
  const bool turned = (step / kFlipEvery) % 2 == 1;
  return {0, 0, (i % 2 == 1) != turned ? 6.0f : -6.0f};
}
engine::Vec3 PassengerAt(int i) { return {static_cast<float>(i * 5) + 1.6f, 0, 7}; }
engine::Vec3 ZoneAt(int i) { return {static_cast<float>((i % 6) * 10), 0, static_cast<float>((i / 6) * 30 + 5)}; }
engine::Vec3 BuildingAt(int i) { return {static_cast<float>((i % 8) * 10 - 20), 0, static_cast<float>((i / 8) * 20 + 80)}; }

void QuietAssets() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::log::SetConsoleOutput(false);
  const auto dir = std::filesystem::temp_directory_path() / "curbside-bench-physics";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"scenes": []})";
  std::ofstream(dir / "settings.json") << "{}";
  engine::Paths::SetAssetsDir(dir.string());
}

engine::GameObject* Solid(const std::string& name, engine::Vec3 at, engine::Vec3 size, bool body, bool trigger) {
  engine::GameObject* object = engine::CreateGameObject(name);
  object->transform().set_position(at);
  if (body) object->AddComponent<engine::Rigidbody>();
  auto* box = object->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return object;
}

void BM_PhysicsStep(benchmark::State& state) {
  QuietAssets();
  engine::Engine headless(std::make_unique<engine::HeadlessBackend>());
  engine::Runtime& runtime = headless.runtime();
  std::vector<engine::Rigidbody*> cars;
  for (int i = 0; i < kCars; ++i) {
    engine::GameObject* car = Solid("Car", CarStart(i), {2, 1.5f, 4.5f}, true, false);
    car->set_tag("TrafficCar");
    engine::GameObject* handle = engine::CreateGameObject("Handle", &car->transform());
    handle->transform().set_localPosition({1.3f, 0, 0});
    auto* trigger = handle->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {0.6f, 1.5f, 0.6f};
    cars.push_back(car->GetComponent<engine::Rigidbody>());
  }
  for (int i = 0; i < kPassengers; ++i) {
    engine::GameObject* passenger = engine::CreateGameObject("Passenger");
    passenger->set_tag("Human");
    passenger->transform().set_position(PassengerAt(i));
    passenger->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    passenger->AddComponent<engine::CapsuleCollider>()->radius = 0.3f;
    passenger->AddComponent<StayCounter>();
  }
  for (int i = 0; i < kZones; ++i) Solid("Zone", ZoneAt(i), {6, 2, 8}, false, true)->AddComponent<StayCounter>();
  for (int i = 0; i < kBuildings; ++i) Solid("Building", BuildingAt(i), {8, 10, 8}, false, false);
  runtime.RunFrame(0);  // starts
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  for (int i = 0; i < kCars; ++i) cars[i]->set_velocity(CarVelocity(i, 0));
  world.Step(0.02f);  // fixtures attach at the first step; the copy is made of the settled world
  bench::BareWorld bare(world.world());
  bench::PairedTimer timer(state);
  long step = 0;
  for (auto _ : state) {
    if (++step % kFlipEvery == 0) {
      for (int i = 0; i < kCars; ++i) cars[i]->set_velocity(CarVelocity(i, step));
    }
    bare.FollowVelocities();
    timer.Ours([&] { world.Step(0.02f); });
    timer.Baseline([&] { bare.Step(0.02f); });
  }
  timer.Report(state);
  benchmark::DoNotOptimize(bare.stays());
}
BENCHMARK(BM_PhysicsStep)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
