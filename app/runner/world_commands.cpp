// Driving the city from scripts along its lanes, as the autopilot will: the route comes from
// the road network under the car.
#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <cmath>

#include "autopilot/ground.h"
#include "engine/core/scene_io.h"
#include "gameplay/world/road_network.h"
#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/input_controller.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "runner/command_table.h"
#include "runner/numbers.h"
#include "runner/session.h"

namespace runner {

namespace {
using autopilot::Flat;
using autopilot::kRadToDeg;
constexpr double kDriveGiveUpSeconds = 120;
constexpr float kLookAhead = 7;  // metres along the route the driver steers for

vehicles::VehicleControl* DrivenCar() {
  for (vehicles::AIVehicle* driver : engine::FindObjectsOfType<vehicles::AIVehicle>()) {
    if (driver->enabled() && driver->vehicleStatus == vehicles::VehicleStatus::Player) return driver->control();
  }
  return nullptr;
}

// The point `ahead` metres further along the route than its point nearest to `at`.
engine::Vec3 PointAhead(const std::vector<engine::Vec3>& route, const engine::Vec3& at, float ahead, size_t& from) {
  float best = 1e9f;
  size_t nearest = from;
  for (size_t i = from; i + 1 < route.size() && i < from + 8; ++i) {
    const engine::Vec3 a = Flat(route[i]), b = Flat(route[i + 1]);
    const engine::Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(Flat(at) - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    const float d = glm::length(a + ab * t - Flat(at));
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  from = nearest;
  engine::Vec3 p = Flat(at);
  for (size_t i = nearest + 1; i < route.size(); ++i) {
    const engine::Vec3 q = Flat(route[i]);
    const float step = glm::length(q - p);
    if (step >= ahead) return p + (q - p) * (ahead / step);
    ahead -= step;
    p = q;
  }
  return Flat(route.back());
}
}  // namespace

// driveroute PATH [SPEED]: drives the player's car along the lanes to the object and stops
// its middle there. Gives up, with a notice, when no lane leads there or after two minutes.
bool DriveRouteCommand(Session& session, const Args& args, std::string& error) {
  engine::GameObject* target = engine::scene_io::FindByPath(session.runtime(), args[0], true);
  if (!target) {
    error = fmt::format("no object at \"{}\"", args[0]);
    return false;
  }
  double speed = 10;
  if (args.size() > 1 && (!ParseNumberIn(args[1], 0, 40, speed) || speed <= 0)) {
    error = fmt::format("\"{}\" is not a speed above 0 and up to 40", args[1]);
    return false;
  }
  const float cruise = static_cast<float>(speed);
  vehicles::InputController* controls = vehicles::InputController::instance.get();
  vehicles::VehicleControl* car = DrivenCar();
  if (!controls || !car) {
    error = "nobody drives a car in this scene";
    return false;
  }
  const engine::Vec3 goal = target->transform().position();
  world::RoadNetwork* network = world::RoadNetwork::At(car->transform().position());
  const world::LaneRoute route =
      network ? network->Route(car->transform().position(), goal, car->transform().forward()) : world::LaneRoute{};
  if (!route.found) {
    session.out() << fmt::format("driveroute: no lane leads to {}\n", args[0]);
    return true;
  }
  std::vector<engine::Vec3> points = route.points;
  points.push_back(goal);
  size_t along = 0;
  const double start = engine::Time::unscaledTime();
  while (!session.stopped()) {
    car = DrivenCar();
    if (!car) break;
    const engine::Vec3 at = car->transform().position();
    const engine::Vec3 aim = PointAhead(points, at, kLookAhead, along) - Flat(at);
    const engine::Vec3 forward = Flat(car->transform().forward());
    float error = (std::atan2(aim.x, aim.z) - std::atan2(forward.x, forward.z)) * kRadToDeg;
    while (error > 180) error -= 360;
    while (error < -180) error += 360;
    const float left = glm::length(Flat(goal) - Flat(at));
    const float ahead = glm::dot(Flat(goal) - Flat(at), glm::normalize(forward));
    const float speed = car->ForwardSpeed();
    // Slow for turns and for the stop: what the brakes can shed over the distance left.
    float wanted = std::min(cruise, std::sqrt(2 * 4.0f * std::max(left - 0.5f, 0.0f)));
    if (std::abs(error) > 20) wanted = std::min(wanted, 5.0f);
    // Keep clear of whatever moves ahead (traffic, riders), as a careful driver would.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(at, forward, 14, hit, &car->gameObject()) && hit.collider &&
        hit.collider->attachedRigidbody()) {
      wanted = std::min(wanted, std::max(0.0f, (hit.distance - 5) * 0.8f));
    }
    const engine::Rigidbody* body = car->body();
    if (body && body->isKinematic()) {
      session.out() << fmt::format("driveroute: the car is held {:.1f} units from {}\n", left, args[0]);
      break;
    }
    if ((left < 1.0f || (left < 4 && ahead < 0)) && std::abs(speed) < 0.2f) break;  // arrived
    if (engine::Time::unscaledTime() - start > kDriveGiveUpSeconds) {
      session.out() << fmt::format("driveroute: gave up {:.1f} units short of {}\n", left, args[0]);
      break;
    }
    const float steer = std::clamp(error / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);
    const bool passed = left < 6 && ahead < 0;  // the stop is behind: the route may lead away first
    if (left < 1.0f || passed || speed > wanted + 0.3f || wanted < 0.05f) {
      controls->SetHeldInput(0, steer, 1, false);
    } else {
      controls->SetHeldInput(std::clamp((wanted - speed) * 0.5f, 0.05f, 1.0f), steer, 0, false);
    }
    session.RunFrames(1);
  }
  controls->SetHeldInput(0, 0, 0, false);
  return true;
}

}  // namespace runner
