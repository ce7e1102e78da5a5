/*
 * Builds cars from components and advances time in steps of 0.02 seconds for the vehicle tests.
 * SetUp registers the vehicle types and starts the runtime, so a derived fixture has to run it
 * before creating a car. Control and Speed look the component up again on each call.
 */
#pragma once
// A flat test ground with cars built in code.
#include <string>

#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/car_parts.h"
#include "packs/vehicles/register_vehicle_types.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace vehicle_testing {

class VehicleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    vehicles::RegisterVehicleTypes();
    StartRuntime();
  }
  void Steps(int count) { Frames(count, 0.02f); }
  // Rounds to the nearest step: 1.2 seconds gives 60. Without the added half, a float quotient
  // just under 60 would lose a step.
  void StepSeconds(float seconds) { Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }

  engine::GameObject* Car(const std::string& name, engine::Vec3 position, float yaw = 0,
                          vehicles::VehicleStatus status = vehicles::VehicleStatus::EmptyOn) {
    engine::GameObject* car = engine::CreateGameObject(name);
    car->set_tag("Vehicle");
    car->transform().set_position(position);
    car->transform().set_eulerAngles({0, yaw, 0});
    car->AddComponent<engine::Rigidbody>()->mass = 1200;
    // The length lies along z, so two cars in line touch when their centres are 4.5 apart.
    car->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4.5f};
    car->AddComponent<vehicles::VehicleControl>();
    car->AddComponent<vehicles::AIVehicle>()->vehicleStatus = status;
    car->AddComponent<vehicles::CarParts>();
    return car;
  }
  static vehicles::VehicleControl& Control(engine::GameObject* car) {
    // The pointer is not checked: the object must carry a VehicleControl, as those made by Car do.
    return *car->GetComponent<vehicles::VehicleControl>();
  }
  static float Speed(engine::GameObject* car) { return Control(car).ForwardSpeed(); }
};

}  // namespace vehicle_testing
