// The ride registry: which one registers, and which car body it holds.
#include <gtest/gtest.h>

#include "packs/vehicles/vehicle_control.h"
#include "ride_fixture.h"
#include "ride_scene_fixture.h"

namespace {

class GameObjectsTest : public ride_testing::RideTest {};

// The first registry to register keeps the Instance, and a later one leaves it alone. The player's
// car is created after the traffic car, so a search that took the first vehicle it met would
// return the wrong body.
TEST_F(GameObjectsTest, ASecondRegistryDoesNotReplaceTheFirstAndTheBodyIsThePlayersCar) {
  engine::GameObject* traffic = engine::CreateGameObject("Traffic");  // found first, but not the player's
  traffic->set_tag("TrafficCar");
  traffic->AddComponent<engine::Rigidbody>();
  traffic->AddComponent<vehicles::VehicleControl>();
  engine::GameObject* car = Car({0, 0, 0}, 1);
  auto* second = engine::CreateGameObject("Rides2")->AddComponent<GameObjects>();
  Steps(1);
  EXPECT_EQ(GameObjects::Instance.get(), registry);
  EXPECT_NE(GameObjects::Instance.get(), second);
  EXPECT_EQ(registry->playerRigid.get(), car->GetComponent<engine::Rigidbody>());
}

using GameObjectsSceneTest = testing_support::RideSceneTest;

TEST_F(GameObjectsSceneTest, EachLoadOfTheSceneRegistersItsOwnRegistryFromAFreshStart) {
  StartRide(1, 0);
  GameObjects* first = GameObjects::Instance.get();
  // Leaves marks on the first registry; state carried over into the retry would show up as 3 and
  // true.
  first->ParkingCounter = 3;
  first->isFixParking = true;
  StartRide(1, 0);  // a retry
  // Fetched again because the first registry went away with its scene, leaving the older pointer
  // unusable.
  GameObjects* again = GameObjects::Instance.get();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ParkingCounter, 0);
  EXPECT_FALSE(again->isFixParking);
  EXPECT_EQ(again->playerRigid->gameObject().name(), "TwoDoor");
}

}  // namespace
