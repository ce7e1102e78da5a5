#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using engine::Vec3;
using physics_testing::PhysicsTest;

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    zone = Box("Zone", {0, 0, 0}, {4, 2, 4}, true, false, "Parking");
    zoneLog = &Log(zone);
  }
  engine::GameObject* zone = nullptr;
  physics_testing::ContactLog* zoneLog = nullptr;
};

TEST_F(TriggerTest, EnterOnceThenOneStayPerStepThenExitWhenLeaving) {
  engine::GameObject* car = Box("Car", {-10, 0, 0}, {2, 1, 2}, false, true, "Vehicle");
  auto& carLog = Log(car);
  auto* body = car->GetComponent<engine::Rigidbody>();
  body->set_velocity({10, 0, 0});  // overlaps from x = -3 to x = 3: 0.6 s, about 30 steps
  Steps(80);
  EXPECT_EQ(zoneLog->Count("enter:Car"), 1);
  EXPECT_EQ(zoneLog->Count("exit:Car"), 1);
  const int stays = zoneLog->Count("stay:Car");
  EXPECT_GE(stays, 25);
  EXPECT_LE(stays, 31);
  // The car's own behaviours hear the same contacts, naming the zone.
  EXPECT_EQ(carLog.Count("enter:Zone"), 1);
  EXPECT_EQ(carLog.Count("stay:Zone"), stays);
  EXPECT_EQ(carLog.Count("exit:Zone"), 1);
  // Order: enter, all stays, exit.
  EXPECT_EQ(zoneLog->events.front(), "enter:Car");
  EXPECT_EQ(zoneLog->events.back(), "exit:Car");
}

TEST_F(TriggerTest, TwoCollidersOfOneBodyEachReportAStay) {
  engine::GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1}, false, true, "Vehicle");
  engine::GameObject* rear = engine::CreateGameObject("Rear", &car->transform());
  rear->set_tag("Vehicle");
  rear->transform().set_localPosition({0, 0, -1});
  rear->AddComponent<engine::BoxCollider>();
  car->GetComponent<engine::Rigidbody>()->set_isKinematic(true);
  Steps(11);
  EXPECT_EQ(zoneLog->Count("enter:Car"), 1);
  EXPECT_EQ(zoneLog->Count("enter:Rear"), 1);
  EXPECT_EQ(zoneLog->Count("stay:Car"), 10);
  EXPECT_EQ(zoneLog->Count("stay:Rear"), 10);
}

TEST_F(TriggerTest, DisablingACollidersInsideEndsItsContactAndEnablingStartsItAgain) {
  engine::GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1}, false, true);
  auto* collider = car->GetComponent<engine::BoxCollider>();
  Steps(3);
  collider->set_enabled(false);
  Steps(3);
  EXPECT_EQ(zoneLog->Count("exit:Car"), 1);
  EXPECT_EQ(zoneLog->Count("stay:Car"), 2);
  collider->set_enabled(true);
  Steps(2);
  EXPECT_EQ(zoneLog->Count("enter:Car"), 2);
  // Hiding the object ends the contact too.
  car->SetActive(false);
  Steps(1);
  EXPECT_EQ(zoneLog->Count("exit:Car"), 2);
}

TEST_F(TriggerTest, DestroyingAColliderInsideReportsItsExitBeforeItGoes) {
  engine::GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1}, false, true);
  Steps(2);
  engine::Destroy(car);
  Steps(1);  // destroyed at the end of this frame
  EXPECT_EQ(zoneLog->Count("exit:Car"), 1);
  Steps(2);
  EXPECT_EQ(zoneLog->Count("exit:Car"), 1);
  EXPECT_EQ(zoneLog->Count("stay:Car"), 2);
}

TEST_F(TriggerTest, AKinematicCarIsHeldInPlaceWhileItsStaysGoOn) {
  engine::GameObject* car = Box("Car", {-3, 0, 0}, {1, 1, 1}, false, true, "Vehicle");
  auto* body = car->GetComponent<engine::Rigidbody>();
  body->set_velocity({5, 0, 0});
  Steps(20);  // inside by now, still moving
  ASSERT_GT(zoneLog->Count("stay:Car"), 0);
  body->set_isKinematic(true);
  const Vec3 held = car->transform().position();
  const int staysBefore = zoneLog->Count("stay:Car");
  Steps(50);
  EXPECT_NEAR(car->transform().position().x, held.x, 1e-4f);
  EXPECT_EQ(zoneLog->Count("stay:Car"), staysBefore + 50);
  EXPECT_EQ(zoneLog->Count("exit:Car"), 0);
  // Released, it stays at rest where it was held.
  body->set_isKinematic(false);
  Steps(10);
  EXPECT_NEAR(car->transform().position().x, held.x, 1e-4f);
  EXPECT_EQ(zoneLog->Count("exit:Car"), 0);
}

TEST_F(TriggerTest, PairsWithoutABodyOrAtAnotherHeightStaySilent) {
  Box("Wall", {0, 0, 0}, {1, 1, 1}, false, false);           // static vs static trigger
  Box("Drone", {0, 10, 0}, {1, 1, 1}, false, true);           // above the zone
  engine::GameObject* passenger = Box("Passenger", {0, 0.5f, 0}, {0.5f, 2, 0.5f}, false, true);
  passenger->GetComponent<engine::Rigidbody>()->set_isKinematic(true);
  Steps(3);
  EXPECT_EQ(zoneLog->Count("enter:Wall"), 0);
  EXPECT_EQ(zoneLog->Count("enter:Drone"), 0);
  EXPECT_EQ(zoneLog->Count("enter:Passenger"), 1);
}

TEST_F(TriggerTest, TriggerOnAMovingBodyFindsAStandingCharacter) {
  // A handle trigger on a car, and a passenger that stands still next to the car's path.
  engine::GameObject* car = Box("Car", {-6, 0, 0}, {2, 1, 4}, false, true);
  engine::GameObject* handle = engine::CreateGameObject("Handle", &car->transform());
  handle->transform().set_localPosition({1.5f, 0, 0});
  auto* trigger = handle->AddComponent<engine::BoxCollider>();
  trigger->isTrigger = true;
  engine::GameObject* passenger = Box("Passenger", {0, 0, 2.2f}, {0.5f, 2, 0.5f}, false, true);
  auto& passengerLog = Log(passenger);
  car->GetComponent<engine::Rigidbody>()->set_velocity({0, 0, 0});
  car->transform().set_position({0, 0, 0});  // moved by code: the body follows
  car->transform().set_eulerAngles({0, 90, 0});  // the handle now points to -z... then +z side
  Steps(2);
  // Yaw 90 turns local +x to -z: the handle is at (0, 0, -1.5), away from the passenger.
  EXPECT_EQ(passengerLog.Count("enter:Handle"), 0);
  car->transform().set_eulerAngles({0, -90, 0});
  Steps(2);
  EXPECT_EQ(passengerLog.Count("enter:Handle"), 1);
}

}  // namespace
