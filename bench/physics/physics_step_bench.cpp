// One physics step of a city block: 20 traffic cars with door-handle triggers, 10 passengers,
// 12 parking and pick-up triggers and 40 buildings, through our layer (transform sync,
// trigger tracking, event delivery) against a bare Box2D step of the same world, whose
// triggers are Box2D sensors.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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

void BM_PhysicsStepOurLayer(benchmark::State& state) {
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
  long step = 0;
  for (auto _ : state) {
    if (++step % kFlipEvery == 0) {
      for (int i = 0; i < kCars; ++i) cars[i]->set_velocity(CarVelocity(i, step));
    }
    world.Step(0.02f);
  }
}
BENCHMARK(BM_PhysicsStepOurLayer)->Iterations(kSteps);

// What a scene on bare Box2D would do for the same triggers: sensor fixtures that collide with
// everything, begin and end events queued for after the step, and a walk over the touching
// sensor contacts for the stays.
struct SensorEvents final : b2ContactListener {
  std::vector<std::pair<b2Fixture*, b2Fixture*>> begins;
  std::vector<std::pair<b2Fixture*, b2Fixture*>> ends;
  void BeginContact(b2Contact* contact) override {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
      begins.emplace_back(contact->GetFixtureA(), contact->GetFixtureB());
    }
  }
  void EndContact(b2Contact* contact) override {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
      ends.emplace_back(contact->GetFixtureA(), contact->GetFixtureB());
    }
  }
};

long CountSensorStays(b2World& world) {
  long stays = 0;
  for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
    if (contact->IsTouching() && (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())) {
      ++stays;
    }
  }
  return stays;
}

// The mass our layer gives a rigid body (1 by default), with the inertia of its shapes scaled
// to match.
void SetUnitMass(b2Body* body) {
  b2MassData data;
  body->GetMassData(&data);
  data.I *= 1.0f / data.mass;
  data.mass = 1;
  body->SetMassData(&data);
}

void BM_PhysicsStepBareBox2D(benchmark::State& state) {
  b2World world(b2Vec2(0, 0));
  SensorEvents events;
  world.SetContactListener(&events);
  // The same bodies and fixture settings our layer creates.
  auto add = [&world](engine::Vec3 at, b2BodyType type, float hx, float hz, b2Vec2 offset, bool sensor,
                      b2Body* onto = nullptr) {
    b2Body* body = onto;
    if (!body) {
      b2BodyDef def;
      def.type = type;
      def.position.Set(at.x, at.z);
      def.angularDamping = type == b2_staticBody ? 0.0f : 0.05f;
      body = world.CreateBody(&def);
    }
    b2PolygonShape box;
    box.SetAsBox(hx, hz, offset, 0);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = sensor;
    fixture.density = sensor ? 0.0f : 1.0f;
    fixture.friction = 0.3f;
    body->CreateFixture(&fixture);
    return body;
  };
  std::vector<b2Body*> cars;
  for (int i = 0; i < kCars; ++i) {
    b2Body* car = add(CarStart(i), b2_dynamicBody, 1, 2.25f, b2Vec2(0, 0), false);
    add({}, b2_dynamicBody, 0.3f, 0.3f, b2Vec2(1.3f, 0), true, car);
    SetUnitMass(car);
    car->SetLinearVelocity(b2Vec2(0, CarVelocity(i, 0).z));
    cars.push_back(car);
  }
  for (int i = 0; i < kPassengers; ++i) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(PassengerAt(i).x, PassengerAt(i).z);
    def.angularDamping = 0.05f;
    b2CircleShape circle;
    circle.m_radius = 0.3f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1;
    fixture.friction = 0.3f;
    world.CreateBody(&def)->CreateFixture(&fixture);
  }
  for (int i = 0; i < kZones; ++i) add(ZoneAt(i), b2_staticBody, 3, 4, b2Vec2(0, 0), true);
  for (int i = 0; i < kBuildings; ++i) add(BuildingAt(i), b2_staticBody, 4, 4, b2Vec2(0, 0), false);
  long step = 0;
  long stays = 0;
  for (auto _ : state) {
    if (++step % kFlipEvery == 0) {
      for (int i = 0; i < kCars; ++i) cars[i]->SetLinearVelocity(b2Vec2(0, CarVelocity(i, step).z));
    }
    events.begins.clear();
    events.ends.clear();
    world.Step(0.02f, 8, 3);
    stays += CountSensorStays(world);
    benchmark::DoNotOptimize(events.begins.data());
    benchmark::DoNotOptimize(events.ends.data());
  }
  benchmark::DoNotOptimize(stays);
}
BENCHMARK(BM_PhysicsStepBareBox2D)->Iterations(kSteps);

}  // namespace
