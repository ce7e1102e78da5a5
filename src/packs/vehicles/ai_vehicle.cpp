#include "packs/vehicles/ai_vehicle.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace vehicles {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr int kSenseEvery = 3;  // steps between obstacle rays
constexpr float kAimAhead = 3.5f;  // metres along the route the steering aims, and more with speed
constexpr float kAimAheadPerSpeed = 0.15f;
constexpr float kOffLeg = 6;  // metres off the current leg: the route is a new one
}

// Searches again while the cached reference is empty, so a control that appears later is found.
// Null means the object has none.
VehicleControl* AIVehicle::control() const {
  if (VehicleControl* cached = control_.get()) return cached;
  control_ = GetComponent<VehicleControl>();
  return control_.get();
}

float AIVehicle::RayAhead(engine::Vec3 origin, const engine::Vec3& forward) const {
  const engine::Vec3 start = origin;
  engine::RaycastHit hit;
  float reach = sensorLength;
  // Static colliders block the ray, so look past them by starting again beyond each one.
  for (int tries = 0; tries < 4; ++tries) {
    if (!sensorArea_.Raycast(origin, forward, reach, hit)) return -1;
    if (!sensorIgnoresStatic || (hit.collider && hit.collider->attachedRigidbody())) {
      return glm::length(hit.point - start);
    }
    const float skipped = hit.distance + 0.5f;
    reach -= skipped;
    if (reach <= 0) return -1;
    origin = origin + forward * skipped;
  }
  return -1;
}

float AIVehicle::ObstacleAhead() const {
  const engine::Vec3 centre = transform().position();
  // Along the way the car is steering, not where its nose points: halfway through a turn the
  // nose points at the cars waiting at the corner, which are not in the way.
  const engine::Vec3 along = heading_.has_value() ? *heading_ : transform().forward();
  // A car that stands only half in the lane is missed by the middle ray: one more along each
  // side of the car. The three share one search of the ground ahead.
  const engine::Vec3 right = engine::Vec3{along.z, 0, -along.x} * sensorHalfWidth;
  const engine::Vec3 origins[] = {centre, centre - right, centre + right};
  const int rays = sensorHalfWidth > 0 ? 3 : 1;
  sensorArea_.Gather(origins, rays, along, sensorLength, &gameObject());
  float nearest = RayAhead(centre, along);
  for (int i = 1; i < rays; ++i) {
    const float seen = RayAhead(origins[i], along);
    if (seen >= 0 && (nearest < 0 || seen < nearest)) nearest = seen;
  }
  return nearest;
}

float AIVehicle::SensedObstacle(float forwardSpeed) {
  if (sensing_ && stepsToSense_ > 0) {
    --stepsToSense_;
    if (lastObstacle_ >= 0) {
      lastObstacle_ = std::max(lastObstacle_ - std::max(forwardSpeed, 0.0f) * engine::Time::fixedDeltaTime(), 0.0f);
    }
    return lastObstacle_;
  }
  lastObstacle_ = ObstacleAhead();
  // After the first ray cars fall into step by where they stand, so the rays of a scene's
  // traffic do not all land on the same steps. Not by handle: slots are reused, and a scene
  // played again in the same process must give the same traffic.
  if (sensing_) {
    stepsToSense_ = kSenseEvery - 1;
  } else {
    const engine::Vec3 at = transform().position();
    stepsToSense_ = static_cast<int>(std::fmod(std::fabs(std::floor(at.x) * 7.0f + std::floor(at.z) * 13.0f), kSenseEvery));
  }
  sensing_ = true;
  return lastObstacle_;
}

void AIVehicle::FixedUpdate() {
  VehicleControl* car = control();
  if (!car) return;
  if (vehicleStatus != VehicleStatus::AI) sensing_ = false;  // looks ahead at once when it drives again
  switch (vehicleStatus) {
    case VehicleStatus::EmptyOff:
    case VehicleStatus::EmptyOn:
      car->SetInput(0, 0, 1, true);
      break;
    case VehicleStatus::AI:
      if (route.empty()) {
        DriveWaypoints(*car);
      } else {
        DriveRoute(*car);
      }
      break;
    case VehicleStatus::Player: {
      const DriveInput input = InputController::CurrentInput();
      car->SetInput(input.throttle, input.steer, input.brake, input.handbrake);
      break;
    }
  }
}

void AIVehicle::DriveWaypoints(VehicleControl& car) {
  std::vector<engine::Transform*>& loop = resolvedWaypoints_;
  // The live waypoints, resolved again only when the loop was changed or something was
  // destroyed since (a car reads them on every step).
  bool same = resolvedAt_ == engine::DestroyedObjectCount() && resolvedHandles_.size() == waypoints.size();
  for (size_t i = 0; same && i < waypoints.size(); ++i) same = resolvedHandles_[i] == waypoints[i].handle();
  if (!same) {
    loop.clear();
    resolvedHandles_.clear();
    for (const auto& waypoint : waypoints) {
      resolvedHandles_.push_back(waypoint.handle());
      if (waypoint) loop.push_back(waypoint.get());
    }
    resolvedAt_ = engine::DestroyedObjectCount();
  }
  if (loop.empty()) {
    car.SetInput(0, 0, 1, false);
    return;
  }
  // Divisions only when the index is out of range: this runs for every car on every step.
  const int count = static_cast<int>(loop.size());
  if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = ((currentWaypoint % count) + count) % count;
  const engine::Vec3 position = transform().position();
  auto laneTarget = [&](int index) {
    const engine::Transform* to = loop[index];
    const engine::Transform* from = loop[index > 0 ? index - 1 : count - 1];
    engine::Vec3 along = to->position() - from->position();
    along.y = 0;
    if (glm::length(along) < 1e-4f) return to->position();
    along = glm::normalize(along);
    return to->position() + engine::Vec3{along.z, 0, -along.x} * laneOffset;
  };
  engine::Vec3 target = laneTarget(currentWaypoint);
  engine::Vec3 toTarget = target - position;
  toTarget.y = 0;
  if (glm::length(toTarget) < waypointRadius) {
    currentWaypoint = currentWaypoint + 1 < count ? currentWaypoint + 1 : 0;
    target = laneTarget(currentWaypoint);
    toTarget = target - position;
    toTarget.y = 0;
  }
  SteerToward(car, toTarget, cruiseSpeed);
}

void AIVehicle::DriveRoute(VehicleControl& car) {
  const engine::Vec3 position = transform().position();
  auto flat = [&](const engine::Vec3& p) { return engine::Vec3{p.x - position.x, 0, p.z - position.z}; };
  // Drop the points already reached, but keep the last one while holding at it.
  while (route.size() > (holdAtEnd ? 1u : 0u) && glm::length(flat(route.front())) < waypointRadius) {
    legStart_ = route.front();
    route.erase(route.begin());
  }
  if (route.empty()) {
    car.SetInput(0, 0, 1, false);
    return;
  }
  float desired = cruiseSpeed;
  if (holdAtEnd) {
    float left = glm::length(flat(route.front()));
    for (size_t i = 1; i < route.size(); ++i) left += glm::length(route[i] - route[i - 1]);
    desired = std::min(desired, std::max(0.0f, (left - 1.0f) * 0.7f));
    if (route.size() == 1 && left < waypointRadius) desired = 0;
  }
  SteerToward(car, flat(RouteAim(position, car.ForwardSpeed())), desired);
}

engine::Vec3 AIVehicle::RouteAim(const engine::Vec3& position, float speed) const {
  // The car keeps to the line from the point it last reached to the next one: it steers for
  // a point a little ahead along the route from its place on that line. Aimed at the next
  // point itself, a car that came out of a turn off its lane line would run on beside the
  // line for half a block (over it into the oncoming lane, after a sharp right).
  const auto flat = [](engine::Vec3 p) { return engine::Vec3{p.x, 0, p.z}; };
  if (!legStart_) return route.front();
  const engine::Vec3 from = flat(*legStart_);
  const engine::Vec3 leg = flat(route.front()) - from;
  const float length = glm::length(leg);
  if (length < 0.01f) return route.front();
  const float along = glm::dot(flat(position) - from, leg) / length;
  // A route handed over afresh (a car placed elsewhere) does not start at the last point.
  if (glm::length(flat(position) - from - leg * (along / length)) > kOffLeg) return route.front();
  engine::Vec3 at = from + leg * (std::clamp(along, 0.0f, length) / length);
  float ahead = kAimAhead + kAimAheadPerSpeed * std::max(speed, 0.0f);
  for (const engine::Vec3& point : route) {
    const engine::Vec3 next = flat(point) - at;
    const float left = glm::length(next);
    if (left >= ahead) return at + next * (ahead / left);
    ahead -= left;
    at = flat(point);
  }
  return route.back();
}

void AIVehicle::SteerToward(VehicleControl& car, engine::Vec3 toTarget, float desired) {
  // Steer by the signed angle between heading and target (positive: target to the right).
  const float heading = transform().forwardHeading();  // atan2 of forward, kept by the transform
  const float wanted = std::atan2(toTarget.x, toTarget.z);
  float error = (wanted - heading) * kRadToDeg;
  while (error > 180) error -= 360;
  while (error < -180) error += 360;
  const float steer = std::clamp(error / std::max(car.maxSteerAngle, 1.0f), -1.0f, 1.0f);

  if (std::abs(error) > 45) desired = std::min(desired, cruiseSpeed * 0.5f);  // slow in sharp turns
  const engine::Vec3 way{toTarget.x, 0, toTarget.z};
  heading_ = glm::length(way) > 0.5f ? std::optional<engine::Vec3>(glm::normalize(way)) : std::nullopt;
  const float speed = car.ForwardSpeed();
  const float obstacle = SensedObstacle(speed);
  if (obstacle >= 0) {
    const float room = (obstacle - stopDistance) / std::max(sensorLength - stopDistance, 0.1f);
    desired = std::min(desired, cruiseSpeed * std::clamp(room, 0.0f, 1.0f));
  }
  float throttle = std::clamp((desired - speed) * 0.5f, 0.0f, 1.0f);
  float brake = 0;
  if (desired < 0.05f || speed > desired + 0.5f) {
    throttle = 0;
    brake = desired < 0.05f ? 1.0f : std::clamp((speed - desired) * 0.3f, 0.0f, 1.0f);
  }
  car.SetInput(throttle, steer, brake, false);
}

}  // namespace vehicles
