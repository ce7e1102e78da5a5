/*
 * Runs one car through fixed physics steps on hand-set inputs and checks the speed, yaw and
 * position that result. Drive stores an input and then steps the simulation, so that input holds
 * for the whole span, and the next Drive continues from the motion the last one left. The order
 * and length of the Drive calls in a test are therefore part of what it checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle_fixture.h"

namespace {

using vehicle_testing::VehicleTest;
using vehicles::VehicleStatus;

// The car drives itself through its own inputs: no driver component changes them.
class CarHandlingTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    car = Car("Car", {0, 0, 0});
    car->GetComponent<vehicles::AIVehicle>()->set_enabled(false);
  }
  void Drive(float throttle, float steer, float brake, bool handbrake, float seconds) {
    Control(car).SetInput(throttle, steer, brake, handbrake);
    StepSeconds(seconds);
  }
  engine::GameObject* car = nullptr;
};

TEST_F(CarHandlingTest, AcceleratesStraightUpToItsTopSpeed) {
  Drive(1, 0, 0, false, 1);
  // From rest, 8 after one second means an acceleration of about 8 per second, which covers
  // roughly 4 units; the distance bound of 3 leaves a margin.
  EXPECT_NEAR(Speed(car), 8, 0.3f);
  EXPECT_GT(car->transform().position().z, 3);
  EXPECT_NEAR(car->transform().position().x, 0, 1e-3f);
  Drive(1, 0, 0, false, 6);
  EXPECT_NEAR(Speed(car), Control(car).topSpeed, 1e-3f);
}

TEST_F(CarHandlingTest, SteersTheWayItIsToldOnlyWhileMoving) {
  Drive(0, 1, 0, false, 1);  // standing: the wheels turn, the car does not
  EXPECT_NEAR(car->GetComponent<engine::Rigidbody>()->yaw(), 0, 1e-3f);
  Drive(1, 0, 0, false, 1);
  Drive(1, 1, 0, false, 1);
  EXPECT_GT(car->GetComponent<engine::Rigidbody>()->yaw(), 30);
  EXPECT_GT(car->transform().position().x, 0.5f);
  // Twice as long the other way: the yaw has to unwind the more than 30 degrees just gained and
  // then pass zero.
  Drive(1, -1, 0, false, 2);
  EXPECT_LT(car->GetComponent<engine::Rigidbody>()->yaw(), 0);
}

TEST_F(CarHandlingTest, BrakesToAStopAndStaysStopped) {
  Drive(1, 0, 0, false, 2);
  ASSERT_GT(Speed(car), 10);
  // Losing more than 10 in 1.2 seconds (60 steps) takes an average deceleration above 8.3.
  Drive(0, 0, 1, false, 1.2f);
  EXPECT_NEAR(Speed(car), 0, 1e-3f);
  const float stoppedAt = car->transform().position().z;
  Drive(0, 0, 1, false, 1);
  EXPECT_NEAR(car->transform().position().z, stoppedAt, 1e-3f);
}

TEST_F(CarHandlingTest, ReverseThrottleBrakesFirstThenBacksUpAtReverseSpeed) {
  Drive(1, 0, 0, false, 1);
  // Just 15 steps, too short to shed the speed of about 8 gained above.
  Drive(-1, 0, 0, false, 0.3f);
  EXPECT_GT(Speed(car), 0);  // still braking
  Drive(-1, 0, 0, false, 3);
  EXPECT_NEAR(Speed(car), -Control(car).reverseSpeed, 1e-3f);
}

TEST_F(CarHandlingTest, GripKillsSidewaysSlideAndTheHandbrakeLetsItSlide) {
  struct Case {
    bool handbrake;
    float maxSideways;
    float minSideways;
  };
  // Without the handbrake the push of 10 must fall to 0.05 within 20 steps; with it at least 1
  // must remain, and 100 is simply an upper bound out of reach.
  for (const Case& c : {Case{false, 0.05f, 0}, Case{true, 100, 1}}) {
    // Both cases use the same car. World x measures sideways motion just while the car faces +z,
    // so the heading is reset along with the position.
    car->transform().set_position({0, 0, 0});
    car->transform().set_eulerAngles({0, 0, 0});
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->set_velocity({10, 0, 0});  // pushed sideways
    Drive(0, 0, 0, c.handbrake, 0.4f);
    const float sideways = std::abs(body->velocity().x);
    EXPECT_LE(sideways, c.maxSideways) << "handbrake " << c.handbrake;
    EXPECT_GE(sideways, c.minSideways) << "handbrake " << c.handbrake;
  }
}

TEST_F(CarHandlingTest, AHeldCarIgnoresThrottleUntilReleased) {
  auto* body = car->GetComponent<engine::Rigidbody>();
  body->set_isKinematic(true);
  Drive(1, 0, 0, false, 1);
  EXPECT_NEAR(car->transform().position().z, 0, 1e-4f);
  body->set_isKinematic(false);
  Drive(1, 0, 0, false, 1);
  EXPECT_GT(car->transform().position().z, 3);
}

}  // namespace
