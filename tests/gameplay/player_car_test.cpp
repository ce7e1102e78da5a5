// The player's car in the gameplay scene: in a city level it answers the player's input once
// the character is in, and stops answering once the character is out again; in the parking
// lot the car is handed over at the gate and the player is at the wheel at once.
#include <gtest/gtest.h>

#include "gameplay_scene_fixture.h"
#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/physics.h"

namespace {

using vehicles::AIVehicle;
using vehicles::InputController;

class PlayerCarTest : public testing_support::GameplaySceneTest {
 protected:
  // The spawned car: the only car controller outside the hidden templates.
  static engine::GameObject* SpawnedCar() {
    for (auto* control : engine::FindObjectsOfType<vehicles::VehicleControl>()) {
      if (control->gameObject().activeInHierarchy()) return &control->gameObject();
    }
    return nullptr;
  }
  static float Travelled(engine::GameObject* car, engine::Vec3 from) {
    return glm::length(car->transform().position() - from);
  }
};

TEST_F(PlayerCarTest, CityCarAnswersDriveInputAfterGetInAndStopsAfterGetOut) {
  StartLevel(1);
  engine::GameObject* car = SpawnedCar();
  ASSERT_NE(car, nullptr);
  auto* driver = car->GetComponent<AIVehicle>();
  EXPECT_FALSE(driver->enabled());  // city levels: the spawner leaves the car to the get-in

  Seconds(1);
  InputController::instance->GetIn();
  Seconds(10);
  EXPECT_TRUE(driver->enabled());
  EXPECT_EQ(driver->vehicleStatus, vehicles::VehicleStatus::Player);
  const engine::Vec3 parked = car->transform().position();
  InputController::instance->SetHeldInput(1, 0, 0, false);
  Seconds(2);
  EXPECT_GT(Travelled(car, parked), 5.0f);
  EXPECT_GT(car->GetComponent<engine::Rigidbody>()->velocity().z, 5.0f);

  InputController::instance->GetOut();
  Seconds(6);
  const engine::Vec3 left = car->transform().position();
  InputController::instance->SetHeldInput(1, 0, 0, false);  // nobody at the wheel
  Seconds(2);
  EXPECT_LT(Travelled(car, left), 0.01f);
  EXPECT_FALSE(driver->enabled());

  // Getting out rang the phone, which holds the car until the call is answered.
  KRT_GameController& controller = *KRT_GameController::Instance;
  EXPECT_TRUE(controller.Game_Elements.Mobile->activeSelf());
  EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic());
  controller.resume();
  controller.Game_Elements.Mobile->SetActive(false);
  Seconds(6);  // the rings of the later door-closing frames have all come
  controller.resume();

  InputController::instance->SetHeldInput(0, 0, 0, false);
  InputController::instance->GetIn();  // and back in: the car drives again
  Seconds(10);
  const engine::Vec3 again = car->transform().position();
  InputController::instance->SetHeldInput(1, 0, 0, false);
  Seconds(2);
  EXPECT_GT(Travelled(car, again), 5.0f);
}

TEST_F(PlayerCarTest, LotCarIsDrivenAtOnceWithoutAGetInControlOrAWayOut) {
  StartLevel(16);
  engine::GameObject* car = SpawnedCar();
  ASSERT_NE(car, nullptr);
  InputController& controls = *InputController::instance;
  // Touch buttons and seated customers go by this flag; the get-in button would do nothing.
  EXPECT_TRUE(InputController::isDriving);
  EXPECT_FALSE(controls.getInVehicleUI->activeSelf());
  Seconds(1);
  EXPECT_FALSE(controls.getInVehicleUI->activeSelf());

  controls.GetOut();  // E: there is no character to step out
  EXPECT_TRUE(InputController::isDriving);
  const engine::Vec3 start = car->transform().position();
  controls.SetHeldInput(1, 0, 0, false);
  Seconds(2);
  EXPECT_GT(Travelled(car, start), 5.0f);
}

}  // namespace
