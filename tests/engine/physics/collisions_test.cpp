/*
 * Pushes solid boxes into each other and casts rays at them, then checks the contact logs and the
 * final positions. Velocities are set once and the steps, 0.02 s each, do the rest. Box sizes are
 * full extents, so the expected contact points lie half a size from each centre.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using engine::Vec3;
using physics_testing::PhysicsTest;

using CollisionTest = PhysicsTest;

TEST_F(CollisionTest, BothSidesHearTheOtherObjectWithItsTagOnce) {
  engine::GameObject* car = Box("Car", {-5, 0, 0}, {2, 1, 4}, false, true, "Vehicle");
  engine::GameObject* traffic = Box("Traffic", {5, 0, 0}, {2, 1, 4}, false, true, "TrafficCar");
  engine::GameObject* wall = Box("Wall", {0, 0, 20}, {10, 2, 1}, false, false, "Obstacle");
  auto& carLog = Log(car);
  auto& trafficLog = Log(traffic);
  auto& wallLog = Log(wall);
  car->GetComponent<engine::Rigidbody>()->set_velocity({10, 0, 0});
  // The cars' sides are 8 units apart, so at 10 units per second they meet after 0.8 s of these
  // 1.2 s.
  Steps(60);
  EXPECT_EQ(carLog.Count("hit:Traffic(TrafficCar)"), 1);
  EXPECT_EQ(trafficLog.Count("hit:Car(Vehicle)"), 1);
  EXPECT_TRUE(wallLog.events.empty());
  // Solid bodies do not pass through each other.
  EXPECT_LT(car->transform().position().x, traffic->transform().position().x - 1.9f);
}

TEST_F(CollisionTest, ADynamicCarStopsAtAStaticWallAndTheWallHearsIt) {
  engine::GameObject* car = Box("Car", {0, 0, 0}, {2, 1, 4}, false, true, "Vehicle");
  engine::GameObject* wall = Box("Wall", {0, 0, 10}, {10, 2, 1}, false, false, "Obstacle");
  auto& wallLog = Log(wall);
  car->GetComponent<engine::Rigidbody>()->set_velocity({0, 0, 15});
  Steps(50);
  EXPECT_EQ(wallLog.Count("hit:Car(Vehicle)"), 1);
  // Wall centre, less half its depth, less half the car's length, plus some slack: 7.55.
  EXPECT_LT(car->transform().position().z, 10.0f - 0.5f - 2.0f + 0.05f);
}

TEST_F(CollisionTest, RaycastSeesTheNearestSolidColliderAndSkipsTriggersAndItself) {
  engine::GameObject* self = Box("Self", {0, 0, 0}, {2, 1, 4}, false, true);
  Box("Trigger", {0, 0, 5}, {4, 2, 1}, true, false);
  Box("Near", {0, 0, 10}, {4, 2, 1}, false, false);
  Box("Far", {0, 0, 20}, {4, 2, 1}, false, false);
  Steps(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30, hit, self));
  EXPECT_EQ(hit.collider->gameObject().name(), "Near");
  // The near face of the box at 10 with depth 1. The next ray, 9 long, ends short of it.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9, hit, self));
  // With no object to ignore, the same kind of ray stops at Self.
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, -10}, {0, 0, 1}, 30, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Self");
}

}  // namespace
