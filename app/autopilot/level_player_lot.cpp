// The level player in a parking lot: into a bay along its axis after a wide turn (down the
// whole cone lane where there is one), out of it by backing straight out, then on.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "autopilot/ground.h"
#include "autopilot/level_player.h"
#include "gameplay/game_objects.h"
#include "gameplay/world/road_network.h"
#include "platform/physics.h"

namespace autopilot {

namespace {
constexpr float kBackOutLimit = 24;   // the longest cone lane and a car's length
constexpr float kBackOutSpeed = 2.5f;
constexpr float kLaneSide = 2.3f;     // solids this close beside the way in line it (a cone lane)
constexpr float kLaneLength = 30.0f;  // and this far back from the stop
constexpr float kLookAhead = 1.2f;    // metres: the turns into bays are followed closely
constexpr float kMarkRetrySeconds = 1.5f;  // at rest on the stop, the mark untouched: try again

bool InLot(const engine::Vec3& point) {
  const world::RoadNetwork* network = world::RoadNetwork::At(point);
  if (!network) return false;
  for (const world::MapLot& lot : network->roadMap().lots) {
    if (point.x >= lot.min.x && point.x <= lot.max.x && point.z >= lot.min.y && point.z <= lot.max.y) return true;
  }
  return false;
}

// Every solid collider shown, but the car's own.
std::vector<Solid> SolidsBut(const engine::GameObject& car) {
  std::vector<Solid> solids;
  const auto add = [&](const engine::Collider& collider) {
    if (collider.isTrigger || !collider.enabled() || !collider.gameObject().activeInHierarchy()) return;
    if (&collider.transform().root() == &car.transform().root()) return;
    const engine::Vec3 half = collider.HalfExtents();
    const engine::Vec3 axis = Flat(collider.transform().forward());
    solids.push_back({collider.worldCenter(), glm::length(axis) > 1e-3f ? glm::normalize(axis) : engine::Vec3{0, 0, 1},
                      half.x, half.z});
  };
  for (const engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>()) add(*box);
  for (const engine::SphereCollider* round : engine::FindObjectsOfType<engine::SphereCollider>()) add(*round);
  // People too: the customers waiting by the bay.
  for (const engine::CapsuleCollider* person : engine::FindObjectsOfType<engine::CapsuleCollider>()) add(*person);
  return solids;
}

// The straight runs into a bay to try, longest first: past every solid lining the way in (a
// cone lane) with the whole car and a little, else a few car lengths down to almost none.
std::vector<float> RunsInto(const engine::Vec3& stop, const engine::Vec3& axis, const std::vector<Solid>& solids,
                            float halfLength) {
  const engine::Vec3 side{axis.z, 0, -axis.x};
  float lane = 0;
  for (const Solid& solid : solids) {
    const engine::Vec3 gap = Flat(solid.centre - stop);
    const float behind = -glm::dot(gap, axis);
    if (behind > 0 && behind < kLaneLength && std::abs(glm::dot(gap, side)) < kLaneSide) lane = std::max(lane, behind);
  }
  std::vector<float> runs{6.0f, 4.5f, 3.0f, 1.5f, 0.5f};
  if (lane > 0) runs.insert(runs.begin(), lane + halfLength + 1.5f);
  return runs;
}
}  // namespace

bool LevelPlayer::PlanInLot(const vehicles::VehicleControl& car, const engine::Vec3& stop, const engine::Vec3& axis) {
  lotPath_.reset();
  if (!InLot(stop)) return false;
  CarOutline outline;
  if (const auto* body = car.GetComponent<engine::BoxCollider>()) {
    const engine::Vec3 half = body->HalfExtents();
    outline = {half.x, half.z};
  }
  const std::vector<Solid> solids = SolidsBut(car.gameObject());
  const Pose from{car.transform().position(), Flat(car.transform().forward())};
  const std::vector<float> runs = RunsInto(stop, axis, solids, outline.halfLength);
  // Wide turns first; tighter ones and a finer margin for a gap between parked cars.
  for (const auto& [radius, margin] : {std::pair{5.5f, 0.35f}, std::pair{4.7f, 0.35f}, std::pair{4.7f, 0.2f}}) {
    LotPathTuning tuning;
    tuning.radius = radius;
    tuning.margin = margin;
    lotPath_ = PlanLotPath(from, {stop, axis}, runs, outline, solids, parkedInLot_, kBackOutLimit, tuning,
                           [&](const Pose& start, const engine::Vec3& to) {
                             return planner_.Plan(start.position, start.heading, nullptr, to);
                           });
    if (lotPath_) break;
  }
  parkedInLot_ = false;
  if (!lotPath_) return false;
  lotStart_ = from;
  lotBackOut_ = 0;
  lotArrived_ = -1;
  lotHeld_ = false;
  route_ = lotPath_->points;
  waypoint_ = 0;
  return true;
}

vehicles::DriveInput LevelPlayer::DriveInLot(const CarState& state) {
  const LotPath& path = *lotPath_;
  vehicles::DriveInput input;
  if (lotBackOut_ < path.backOut.size()) {
    // Backing straight out: hold the tail on the line the car came in along.
    const engine::Vec3 axis = glm::normalize(Flat(lotStart_.heading));
    const engine::Vec3 right{axis.z, 0, -axis.x};
    const engine::Vec3 offset = Flat(state.position - lotStart_.position);
    const float remaining = glm::length(Flat(path.backOut.back() - lotStart_.position)) + glm::dot(offset, axis);
    const engine::Vec3 forward = glm::normalize(Flat(state.forward));
    const float off = std::atan2(glm::dot(forward, right), glm::dot(forward, axis)) * kRadToDeg;
    const float wanted = std::clamp(glm::dot(offset, right) * 15.0f, -20.0f, 20.0f);
    input.steer = std::clamp((off - wanted) * 1.5f / std::max(state.maxSteerAngle, 1.0f), -1.0f, 1.0f);
    const float backing = -state.speed;
    const float speed = std::min(kBackOutSpeed, std::sqrt(2 * 3 * std::max(remaining, 0.0f)));
    if (remaining < 0.15f) {
      input = {};
      input.brake = 1;
      if (std::abs(state.speed) < 0.05f) lotBackOut_ = path.backOut.size();
    } else if (backing < -0.3f) {
      input.brake = 1;
    } else if (backing > speed + 0.3f) {
      input.brake = 0.5f;
    } else {
      input.throttle = -std::clamp((speed - backing) * 0.6f + 0.1f, 0.0f, 1.0f);
    }
    return input;
  }
  // Forward: each point's speed, and what the brakes can shed before the slower ones ahead.
  float limit = tuning_.cruise;
  float along = glm::length(Flat(route_[std::min(waypoint_, route_.size() - 1)] - state.position));
  for (size_t i = waypoint_; i < route_.size() && along < 40; ++i) {
    if (i > waypoint_) along += glm::length(Flat(route_[i] - route_[i - 1]));
    limit = std::min(limit, std::sqrt(path.speeds[i] * path.speeds[i] + 2 * tuning_.braking * along));
  }
  // A short look ahead: the turns into bays are followed closely, not cut.
  DriveTuning close = tuning_;
  close.lookAhead = kLookAhead;
  close.followLegs = false;
  const DriveCommand command = Drive(state, route_, waypoint_, close, limit);
  waypoint_ = command.waypoint;
  // At rest on the stop with the mark not touched: it was missed; back out and come in again.
  if (command.arrived) {
    const GameObjects* registry = GameObjects::Instance.get();
    const bool filling = registry && registry->isFixParking;
    if (lotArrived_ < 0 || filling) lotArrived_ = frames_;
    parkedInLot_ = true;
    if (!lotHeld_ && (frames_ - lotArrived_) * session_.options().frameTime > kMarkRetrySeconds) objective_ = nullptr;
  }
  return command.input;
}

}  // namespace autopilot
