#include <gtest/gtest.h>

#include <vector>

#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/traffic_manager.h"
#include "packs/vehicles/walking_character.h"
#include "vehicle_fixture.h"

namespace {

using vehicle_testing::VehicleTest;
using vehicles::CarEntryPhase;
using vehicles::InputController;
using vehicles::VehicleStatus;

class GetInOutTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    engine::GameObject* camera = engine::CreateGameObject("Main Camera");
    playerCamera = camera->AddComponent<vehicles::CharacterFollowCamera>();
    vehicleCamera = camera->AddComponent<vehicles::VehicleFollowCamera>();
    vehicleCamera->set_enabled(false);
    engine::GameObject* managers = engine::CreateGameObject("Managers");
    auto* traffic = managers->AddComponent<vehicles::TrafficManager>();
    traffic->playerCamera = playerCamera;
    traffic->vehicleCamera = vehicleCamera;
    input = managers->AddComponent<InputController>();
    input->getInVehicleUI = engine::CreateGameObject("GetInButton");
    walker = managers->AddComponent<vehicles::WalkingCharacterController>();
    character = engine::CreateGameObject("Player");
    walker->character = character;
    playerCamera->target = &character->transform();
    car = Car("Car", {3, 0, 0}, 0, VehicleStatus::EmptyOff);
    view = engine::CreateGameObject("Bonnet", &car->transform());
    car->GetComponent<vehicles::CarParts>()->cameraViews = {&view->transform()};
    walker->AddPhaseListener([this](CarEntryPhase phase, float t) { frames.push_back({phase, t}); });
  }
  vehicles::CarEntryPhase Phase() const { return walker->phase(); }
  void RunUntil(CarEntryPhase phase) {
    for (int i = 0; i < 500 && Phase() != phase; ++i) Frames(1);
  }

  vehicles::CharacterFollowCamera* playerCamera = nullptr;
  vehicles::VehicleFollowCamera* vehicleCamera = nullptr;
  InputController* input = nullptr;
  vehicles::WalkingCharacterController* walker = nullptr;
  engine::GameObject* character = nullptr;
  engine::GameObject* car = nullptr;
  engine::GameObject* view = nullptr;
  std::vector<std::pair<CarEntryPhase, float>> frames;
};

TEST_F(GetInOutTest, GetInRaisesTheDrivingFlagAndHandsTheCarToThePlayer) {
  Frames(1);
  EXPECT_FALSE(InputController::isDriving);
  EXPECT_TRUE(input->getInVehicleUI->activeSelf());  // a car is near
  input->GetIn();
  EXPECT_TRUE(InputController::isDriving);
  EXPECT_EQ(walker->carParts.get(), car->GetComponent<vehicles::CarParts>());
  RunUntil(CarEntryPhase::Driving);
  ASSERT_EQ(Phase(), CarEntryPhase::Driving);
  EXPECT_FALSE(character->activeSelf());
  EXPECT_EQ(car->GetComponent<vehicles::AIVehicle>()->vehicleStatus, VehicleStatus::Player);
  EXPECT_TRUE(vehicleCamera->enabled());
  EXPECT_FALSE(playerCamera->enabled());
  EXPECT_EQ(vehicleCamera->target.get(), &car->transform());
  EXPECT_EQ(vehicleCamera->cameraViews.size(), 1u);
  // The player's input now drives the car.
  input->SetHeldInput(1, 0, 0, false);
  StepSeconds(1);
  EXPECT_GT(Speed(car), 5);
}

TEST_F(GetInOutTest, GetOutClearsTheFlagAndTheLastPhaseReturnsTheCamera) {
  input->GetIn();
  RunUntil(CarEntryPhase::Driving);
  input->GetOut();
  EXPECT_FALSE(InputController::isDriving);
  EXPECT_EQ(car->GetComponent<vehicles::AIVehicle>()->vehicleStatus, VehicleStatus::EmptyOn);
  RunUntil(CarEntryPhase::CloseDoor);
  EXPECT_TRUE(character->activeSelf());
  EXPECT_TRUE(playerCamera->enabled());
  EXPECT_FALSE(vehicleCamera->enabled());
  EXPECT_NE(walker->carParts.get(), nullptr);  // still known while the door closes
  frames.clear();
  RunUntil(CarEntryPhase::None);
  EXPECT_EQ(walker->carParts.get(), nullptr);
  // Every frame of the door-closing phase reached the listeners, its time rising to 1.
  ASSERT_GT(frames.size(), 10u);
  float last = 0;
  int midFrames = 0;
  for (const auto& [phase, t] : frames) {
    EXPECT_EQ(phase, CarEntryPhase::CloseDoor);
    EXPECT_GT(t, last);
    last = t;
    midFrames += t > 0.2f && t <= 0.5f;
  }
  EXPECT_GE(last, 1.0f);
  EXPECT_GT(midFrames, 0);
}

TEST_F(GetInOutTest, NoCarNearbyOrAlreadyOnFootChangesNothing) {
  car->transform().set_position({30, 0, 0});
  Frames(2);
  EXPECT_FALSE(input->getInVehicleUI->activeSelf());
  input->GetIn();
  EXPECT_FALSE(InputController::isDriving);
  EXPECT_EQ(Phase(), CarEntryPhase::None);
  input->GetOut();
  EXPECT_FALSE(InputController::isDriving);
  EXPECT_EQ(Phase(), CarEntryPhase::None);
}

}  // namespace
