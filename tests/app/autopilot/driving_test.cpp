// The autopilot's driving on its own: steering and speed control brought to rest on goals, on
// a simple car model, and routes bent around obstacles.
#include "autopilot/driving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "autopilot/route.h"

namespace {

// A car on the ground plane as the vehicle pack drives one: throttle accelerates, throttle
// against the motion and the brake decelerate, the heading turns with speed and steering.
struct ModelCar {
  autopilot::CarState state;
  float heading = 0;  // radians, 0 along +z, positive to the right (+x)

  void Step(const vehicles::DriveInput& input, float dt) {
    float speed = state.speed;
    if (input.throttle > 0) speed = speed < 0 ? std::min(0.0f, speed + 16 * input.throttle * dt) : speed + 8 * input.throttle * dt;
    if (input.throttle < 0) speed = speed > 0 ? std::max(0.0f, speed + 16 * input.throttle * dt) : speed + 8 * input.throttle * dt;
    const float braking = 16 * input.brake * dt;
    speed = speed > 0 ? std::max(0.0f, speed - braking) : std::min(0.0f, speed + braking);
    speed = std::clamp(speed, -6.0f, 25.0f);
    const float steer = input.steer * state.maxSteerAngle * 3.14159265f / 180;
    heading += speed / state.wheelBase * std::tan(steer) * dt;
    state.forward = {std::sin(heading), 0, std::cos(heading)};
    state.position += state.forward * speed * dt;
    state.speed = speed;
  }
};

// Drives a route to its end; the seconds it took, or a negative number when it never arrived.
float DriveToEnd(ModelCar& car, const std::vector<engine::Vec3>& route, float limit = 100) {
  size_t waypoint = 0;
  const autopilot::DriveTuning tuning;
  for (int step = 0; step < 60 * 90; ++step) {
    const auto command = autopilot::Drive(car.state, route, waypoint, tuning, limit);
    if (command.arrived) return step / 60.0f;
    waypoint = command.waypoint;
    car.Step(command.input, 1.0f / 60.0f);
  }
  return -1;
}

TEST(AutopilotDriving, ComesToRestOnGoalsAheadAsideAndBehind) {
  const engine::Vec3 goals[] = {{0, 0, 40}, {15, 0, 25}, {-20, 0, 5}, {3, 0, -4}};
  for (const engine::Vec3& goal : goals) {
    ModelCar car;
    EXPECT_GT(DriveToEnd(car, {goal}), 0) << goal.x << "," << goal.z;
    EXPECT_LT(glm::length(car.state.position - goal), 1.5f) << goal.x << "," << goal.z;
    EXPECT_LT(std::abs(car.state.speed), 0.05f);
  }
}

TEST(AutopilotDriving, TakesARightAngleTurnWithoutOvershootingTheCorner) {
  ModelCar car;
  const std::vector<engine::Vec3> route = {{0, 0, 30}, {30, 0, 30}};
  EXPECT_GT(DriveToEnd(car, route), 0);
  EXPECT_LT(glm::length(car.state.position - route.back()), 1.5f);
}

TEST(AutopilotDriving, KeepsToTheLaneLineAfterATurn) {
  // Up a street, right at the corner, then a long block along x: steering straight for the
  // block's far end would leave the car beside the line (by the centre line) for most of it.
  ModelCar car;
  const std::vector<engine::Vec3> route = {{0, 0, 30}, {60, 0, 30}};
  size_t waypoint = 0;
  const autopilot::DriveTuning tuning;
  float worst = 0;
  for (int step = 0; step < 60 * 30; ++step) {
    const auto command = autopilot::Drive(car.state, route, waypoint, tuning, 100);
    if (command.arrived) break;
    waypoint = command.waypoint;
    car.Step(command.input, 1.0f / 60.0f);
    if (car.state.position.x > 15 && car.state.position.x < 55) worst = std::max(worst, std::abs(car.state.position.z - 30));
  }
  EXPECT_GT(car.state.position.x, 55);
  EXPECT_LT(worst, 0.5f);
}

TEST(AutopilotDriving, HoldsBackWhileTheWayIsBlocked) {
  ModelCar car;
  EXPECT_LT(DriveToEnd(car, {{0, 0, 30}}, 0), 0);  // traffic ahead all along: never arrives
  EXPECT_LT(glm::length(car.state.position), 0.5f);
}

TEST(AutopilotRoute, DetoursKeepTheirDistanceFromObstaclesButNotFromTheGoal) {
  const std::vector<engine::Vec3> obstacles = {{0, 0, 18}, {-4, 0, 28}, {4, 0, 28}, {0.5f, 0, 40}};
  std::vector<engine::Vec3> route = {{0, 0, 40}};
  autopilot::AvoidObstacles(route, {0, 0, 5}, obstacles, 2.6f, 2.6f);
  ASSERT_GT(route.size(), 1u);
  EXPECT_EQ(route.back(), engine::Vec3(0, 0, 40));
  // Every leg keeps its distance from the cones on the way (the one at the goal aside).
  engine::Vec3 start{0, 0, 5};
  for (const engine::Vec3& point : route) {
    for (size_t i = 0; i + 1 < obstacles.size(); ++i) {
      const engine::Vec3 leg = point - start;
      const float t = std::clamp(glm::dot(obstacles[i] - start, leg) / glm::dot(leg, leg), 0.0f, 1.0f);
      EXPECT_GT(glm::length(start + leg * t - obstacles[i]), 2.0f) << "cone " << i;
    }
    start = point;
  }
}

TEST(AutopilotRoute, ALaneLinedWithConesIsDrivenDownTheMiddle) {
  std::vector<engine::Vec3> cones;
  for (float z = 10; z <= 30; z += 2.2f) {
    cones.push_back({-1.9f, 0, z});
    cones.push_back({1.9f, 0, z});
  }
  std::vector<engine::Vec3> route = {{0, 0, 40}};
  autopilot::AvoidObstacles(route, {0, 0, 0}, cones, 1.6f, 2.6f);
  EXPECT_EQ(route, (std::vector<engine::Vec3>{{0, 0, 40}}));
}

}  // namespace
