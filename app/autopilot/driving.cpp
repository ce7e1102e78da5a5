#include "autopilot/driving.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "autopilot/ground.h"

namespace autopilot {

namespace {
// Signed angle in degrees from `forward` to `to`, positive to the right (clockwise from above).
float HeadingError(const engine::Vec3& forward, const engine::Vec3& to) {
  const float heading = std::atan2(forward.x, forward.z);
  float error = (std::atan2(to.x, to.z) - heading) * kRadToDeg;
  while (error > 180) error -= 360;
  while (error < -180) error += 360;
  return error;
}
}  // namespace

Aim AimPoint(const CarState& car, const std::vector<engine::Vec3>& route, size_t waypoint, const DriveTuning& tuning) {
  if (waypoint == 0 || waypoint >= route.size()) return {route[std::min(waypoint, route.size() - 1)], waypoint};
  const engine::Vec3 from = Flat(route[waypoint - 1]);
  const engine::Vec3 leg = Flat(route[waypoint]) - from;
  const float length = glm::length(leg);
  if (length < 0.01f) return {route[waypoint], waypoint};
  const float along = std::clamp(glm::dot(Flat(car.position) - from, leg) / length, 0.0f, length);
  float ahead = tuning.lookAhead + 0.3f * std::max(car.speed, 0.0f);
  engine::Vec3 at = from + leg * (along / length);
  for (size_t i = waypoint; i < route.size(); ++i) {
    const engine::Vec3 next = Flat(route[i]) - at;
    const float left = glm::length(next);
    if (left >= ahead) return {at + next * (ahead / left), i};
    ahead -= left;
    at = Flat(route[i]);
  }
  return {route.back(), route.size() - 1};
}

DriveCommand Drive(const CarState& car, const std::vector<engine::Vec3>& route, size_t waypoint,
                   const DriveTuning& tuning, float limit) {
  DriveCommand command;
  if (route.empty()) {
    command.input.brake = 1;
    command.arrived = std::abs(car.speed) < 0.05f;
    return command;
  }
  waypoint = std::min(waypoint, route.size() - 1);
  // Passed waypoints are done: within reach, or left behind close by on the way to the next
  // (the car follows the legs between them, so a detour around an obstacle is still driven).
  // The last before the goal, where the run-in to a zone starts, is always reached.
  const float reach = std::min(tuning.lookAhead, 2.0f);
  const auto passed = [&](size_t i) {
    const float off = glm::length(Flat(route[i] - car.position));
    return off < reach || (tuning.followLegs && i + 2 < route.size() && off < 8 &&
                           glm::dot(Flat(route[i + 1] - route[i]), Flat(car.position - route[i])) > 0);
  };
  while (waypoint + 1 < route.size() && passed(waypoint)) ++waypoint;
  command.waypoint = waypoint;
  const engine::Vec3 goal = route.back();
  const engine::Vec3 toGoal = Flat(goal - car.position);
  const engine::Vec3 forward = glm::normalize(Flat(car.forward));
  const float distanceLeft = [&] {
    float length = glm::length(Flat(route[waypoint] - car.position));
    for (size_t i = waypoint; i + 1 < route.size(); ++i) length += glm::length(Flat(route[i + 1] - route[i]));
    return length;
  }();
  const float ahead = glm::dot(toGoal, forward);
  const bool last = waypoint + 1 == route.size();

  // At the goal: stop and hold.
  if (last && (glm::length(toGoal) < tuning.arrive || (ahead <= 0.05f && glm::length(toGoal) < 1.5f))) {
    command.input.brake = 1;
    command.arrived = std::abs(car.speed) < 0.05f;
    return command;
  }

  const engine::Vec3 aim =
      Flat((tuning.followLegs ? AimPoint(car, route, waypoint, tuning).point : route[waypoint]) - car.position);
  const float error = HeadingError(forward, aim);
  const float steerLock = std::max(car.maxSteerAngle, 1.0f);
  // Close to a goal behind or beside the car, back up and turn the other way.
  const bool reverse = last && glm::length(toGoal) < 6 && std::abs(error) > 100;
  // Backing up turns the heading the other way: steer by the angle off the tail, reversed.
  float steer = reverse ? std::clamp((error > 0 ? 180 - error : -180 - error) / steerLock, -1.0f, 1.0f)
                        : std::clamp(error / steerLock, -1.0f, 1.0f);
  if (glm::length(aim) < 1.0f) steer = 0;
  command.input.steer = steer;

  // Speed: what the brakes can still shed before the goal, less in sharp turns.
  const float turnFactor = std::clamp(1.0f - std::abs(error) / 90.0f, 0.25f, 1.0f);
  float wanted = std::min({tuning.cruise * turnFactor, std::sqrt(2 * tuning.braking * std::max(distanceLeft - tuning.arrive * 0.5f, 0.0f)), limit});
  // Turns ahead on the route: slow enough, early enough, to take each one.
  {
    float along = glm::length(Flat(route[waypoint] - car.position));
    for (size_t i = waypoint; i + 1 < route.size() && along < 40; ++i) {
      const engine::Vec3 in = Flat(route[i] - (i == waypoint ? car.position : route[i - 1]));
      const engine::Vec3 out = Flat(route[i + 1] - route[i]);
      if (glm::length(in) > 0.01f && glm::length(out) > 0.01f) {
        const float turn = std::abs(HeadingError(in, out));
        if (turn > 10) {
          const float corner = std::max(tuning.cornerSpeed, tuning.cruise * (1.0f - turn / 90.0f));
          wanted = std::min(wanted, std::sqrt(corner * corner + 2 * tuning.braking * along));
        }
      }
      along += glm::length(out);
    }
  }
  if (reverse) wanted = std::min(wanted, 3.0f);
  const float speed = reverse ? -car.speed : car.speed;
  if (wanted < 0.05f || speed < -0.3f) {
    command.input.brake = 1;  // told to wait, or rolling the wrong way: stop first
  } else if (speed > wanted + 0.3f) {
    command.input.brake = std::clamp((speed - wanted) * 0.5f, 0.2f, 1.0f);
  } else {
    const float throttle = std::clamp((wanted - speed) * 0.6f + 0.1f, 0.0f, 1.0f);
    command.input.throttle = reverse ? -throttle : throttle;
  }
  return command;
}

}  // namespace autopilot
