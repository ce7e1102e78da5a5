#pragma once
// A parking zone with its precise-stop mark, the registry, a car with one or three seats and
// a stand-in for the gameplay controller, built in code on a flat ground.
#include <string>
#include <vector>

#include "game/game_module.h"
#include "gameplay/car_markers.h"
#include "gameplay/game_objects.h"
#include "gameplay/parking.h"
#include "gameplay/passenger.h"
#include "gameplay/passenger_companion.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "state/game_manager.h"
#include "state/level_check_target.h"
#include "support/engine_fixture.h"

namespace ride_testing {

// Counts the level checks that completed tasks ask for.
struct CheckCounter : engine::Behaviour, LevelCheckTarget {
  int checks = 0;
  void OnLevelCheck(int) override { ++checks; }
  void SetTimerPaused(bool) override {}
};

class RideTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    game::ResetForNewRun();
    game::RegisterTypes();
    engine::RegisterComponent<CheckCounter>("CheckCounter");
    StartRuntime();
    engine::GameObject* game = engine::CreateGameObject("GameController");
    game->set_tag("GameController");
    checks = game->AddComponent<CheckCounter>();
    GameManager::Instance().Objectives = 10;
    engine::GameObject* registryObject = engine::CreateGameObject("Rides");
    registry = registryObject->AddComponent<GameObjects>();
    meter = engine::CreateGameObject("Meter")->AddComponent<engine::Image>();
    meter->set_fillAmount(0);
    registry->ParkingFill = meter;
  }
  void TearDown() override { game::ResetForNewRun(); }

  void Steps(int count) { Frames(count, 0.02f); }

  // A zone tagged "Parking" (7 wide, 9 long) and a thin mark across its middle.
  Parking* Zone(const std::string& name, engine::Vec3 at, bool pick, bool drop) {
    engine::GameObject* root = engine::CreateGameObject(name);
    root->transform().set_position(at);
    engine::GameObject* area = engine::CreateGameObject("Zone", &root->transform());
    area->set_tag("Parking");
    Trigger(area, {7, 3, 9});
    auto* zone = area->AddComponent<Parking>();
    zone->is_pick_point = pick;
    zone->is_drop_point = drop;
    engine::GameObject* mark = engine::CreateGameObject("Mark", &root->transform());
    mark->set_tag("FixParking");
    Trigger(mark, {4, 3, 0.6f});
    mark->AddComponent<Parking>();
    return zone;
  }
  static engine::BoxCollider* Trigger(engine::GameObject* object, engine::Vec3 size) {
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
  }

  // A car with `seats` seat records, each with its handle trigger (off), door and seat point.
  engine::GameObject* Car(engine::Vec3 at, int seats) {
    engine::GameObject* car = engine::CreateGameObject("Car");
    car->set_tag("Vehicle");
    car->transform().set_position(at);
    car->AddComponent<engine::Rigidbody>()->mass = 1200;
    car->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4.4f};
    car->AddComponent<vehicles::VehicleControl>();  // how the registry finds the player's car
    auto* doors = car->AddComponent<DoorCount>();
    doors->is2door = seats == 1;
    doors->is4door = seats == 3;
    for (int i = 0; i < seats; ++i) {
      engine::GameObject* handle = engine::CreateGameObject("Handle" + std::to_string(i + 1), &car->transform());
      handle->set_tag("PassengerTrigger");
      handle->transform().set_localPosition({1.5f, 0, 0.6f - 1.5f * static_cast<float>(i)});
      Trigger(handle, {1, 2, 0.8f})->set_enabled(false);
      car->AddComponent<CarComponentsForPassenger>()->handleTrigger = &handle->transform();
    }
    return car;
  }
  // A passenger waiting (walker off) far from everything.
  engine::GameObject* Rider(const std::string& name, engine::Vec3 at = {30, 0, 30}) {
    engine::GameObject* rider = engine::CreateGameObject(name);
    rider->set_tag("Human");
    rider->transform().set_position(at);
    rider->AddComponent<Passenger>()->set_enabled(false);
    rider->AddComponent<PassengerCompanion>();
    return rider;
  }
  // Parks the car on the mark and waits until the meter has filled.
  void ParkAt(engine::GameObject* car, Parking* zone) {
    car->GetComponent<engine::Rigidbody>()->set_isKinematic(false);
    car->transform().set_position(zone->transform().position());
    Steps(205);
  }
  static bool Walking(engine::GameObject* rider) { return rider->GetComponent<Passenger>()->enabled(); }
  static engine::Transform* TargetOf(engine::GameObject* rider) {
    return rider->GetComponent<Passenger>()->Target.get();
  }
  int TasksDone() const { return 10 - GameManager::Instance().Objectives; }

  CheckCounter* checks = nullptr;
  GameObjects* registry = nullptr;
  engine::Image* meter = nullptr;
};

}  // namespace ride_testing
