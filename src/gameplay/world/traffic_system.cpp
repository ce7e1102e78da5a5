#include "gameplay/world/traffic_system.h"

#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "packs/vehicles/vehicle_control.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace world {

namespace {
constexpr float kTurnLookahead = 14;  // metres before a lane's end where the turn is asked for
constexpr float kStuckSeconds = 20;
constexpr float kClearPast = 6;  // metres into its new lane before a car leaves the junction
constexpr std::array<float, 2> kLeadIns = {5, 10};  // metres into the new lane, steered for after a turn
constexpr float kPlayerArrival = 3;   // seconds: a player due at a junction this soon is let through first
constexpr float kPlayerTopSpeed = 60;  // metres per second; a faster move is a jump
}  // namespace

uint64_t TrafficSystem::NextRandom() {
  // splitmix64: the same numbers for a seed on every platform.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Gives 0 to bound - 1, and 0 for an empty range as well, so callers that index a list check for
// emptiness first.
int TrafficSystem::RandomBelow(int bound) {
  return bound <= 0 ? 0 : static_cast<int>(NextRandom() % static_cast<uint64_t>(bound));
}

int TrafficSystem::JunctionHolder(int node) const {
  return node >= 0 && node < static_cast<int>(holders_.size()) ? holders_[node] : -1;
}

std::vector<engine::GameObject*> TrafficSystem::Cars() const {
  std::vector<engine::GameObject*> found;
  for (const Car& car : cars_) {
    if (car.driver) found.push_back(&car.driver->gameObject());
  }
  return found;
}

engine::Vec3 TrafficSystem::PlayerPosition() {
  // A tag search walks every object, so it runs once a second, or when the car is gone.
  playerLookup_ -= engine::Time::fixedDeltaTime();
  // A cached object tagged Vehicle is kept while it exists. A cached Player is only a stand-by: it
  // is looked up again when the timer runs out, so the position moves over to a vehicle once there
  // is one.
  if (!player_ || (playerLookup_ <= 0 && !player_->CompareTag("Vehicle"))) {
    playerLookup_ = 1;
    player_ = engine::GameObject::FindWithTag("Vehicle");
    if (!player_) player_ = engine::GameObject::FindWithTag("Player");
  }
  if (player_) return player_->transform().position();
  // With nobody to avoid, a point far off the map lets ordinary spots pass the clearance test.
  return {1e6f, 0, 1e6f};
}

// Compares squared ground distances, so height is ignored. Only traffic cars count, and `except`
// lets a car leave itself out.
bool TrafficSystem::SpotIsFree(const engine::Vec3& position, float radius, int except) const {
  for (size_t i = 0; i < cars_.size(); ++i) {
    const Car& car = cars_[i];
    if (!car.driver || static_cast<int>(i) == except) continue;
    const engine::Vec3 d = car.driver->transform().position() - position;
    if (d.x * d.x + d.z * d.z < radius * radius) return false;
  }
  return true;
}

engine::GameObject* TrafficSystem::MakeCar() {
  // At the scene's root: the cars go with the scene, and a root transform is the cheapest to
  // read, which the drivers do several times a step.
  engine::GameObject* object = engine::Instantiate(carTemplate);
  if (!object) return nullptr;
  if (headlights) {
    for (engine::Light* light : object->GetComponentsInChildren<engine::Light>(true)) light->set_enabled(true);
  }
  return object;
}

bool TrafficSystem::PlaceCar(Car& car, bool visibleOk) {
  const LaneGraph& lanes = network->lanes();
  const std::vector<int>& laneEdges = lanes.laneEdges();
  if (laneEdges.empty()) return false;
  const engine::Vec3 player = PlayerPosition();
  for (int attempt = 0; attempt < 24; ++attempt) {
    const int edge = laneEdges[RandomBelow(static_cast<int>(laneEdges.size()))];
    if (Closed(edge)) continue;
    const LaneEdge& e = lanes.edges()[edge];
    const float share = 0.2f + 0.6f * static_cast<float>(RandomBelow(1000)) / 1000.0f;
    const engine::Vec3 at = e.shape.front() + (e.shape.back() - e.shape.front()) * share;
    const engine::Vec3 toPlayer = at - player;
    if (!visibleOk && toPlayer.x * toPlayer.x + toPlayer.z * toPlayer.z < clearance * clearance) continue;
    if (!SpotIsFree(at, 12)) continue;
    Release(car);
    vehicles::AIVehicle& driver = *car.driver;
    const engine::Vec3 dir = glm::normalize(e.shape.back() - e.shape.front());
    const engine::Quat rotation = engine::math::LookRotation(dir);
    engine::Transform& t = driver.transform();
    t.SetPositionAndRotation(at, rotation);
    if (engine::Rigidbody* body = driver.GetComponent<engine::Rigidbody>()) {
      body->MovePosition(at);
      body->MoveRotation(rotation);
      body->set_velocity({0, 0, 0});
    }
    driver.route = {e.shape.back()};
    driver.holdAtEnd = true;
    car.lane = edge;
    car.laneStart = e.shape.front();
    car.stuckFor = 0;
    return true;
  }
  return false;
}

void TrafficSystem::Release(Car& car) {
  if (car.junction >= 0 && car.junction < static_cast<int>(holders_.size())) {
    const int self = static_cast<int>(&car - cars_.data());
    if (holders_[car.junction] == self) holders_[car.junction] = -1;
  }
  car.junction = -1;
  if (car.driver) car.driver->sensorHalfWidth = car.sideRays;
}

void TrafficSystem::Start() {
  if (started_) return;
  started_ = true;
  state_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x2545F4914F6CDD1Dull + 1;
  if (!network || !network->built()) {
    engine::log::Error(fmt::format("{}: TrafficSystem has no built road network; no traffic", gameObject().name()));
    return;
  }
  holders_.assign(network->roadMap().nodes.size(), -1);
  CloseBlockedLanes();
  const int wanted = std::clamp(density, 0, 200);
  cars_.reserve(static_cast<size_t>(wanted));
  for (int i = 0; i < wanted; ++i) {
    engine::GameObject* object = MakeCar();
    vehicles::AIVehicle* driver = object ? object->GetComponent<vehicles::AIVehicle>() : nullptr;
    if (!driver) {
      engine::log::Error(fmt::format("{}: traffic template \"{}\" gives no car with an AIVehicle; no traffic",
                                     gameObject().name(), carTemplate.name));
      if (object) engine::Destroy(object);
      return;
    }
    object->set_name(fmt::format("Traffic{}", i + 1));
    driver->vehicleStatus = vehicles::VehicleStatus::AI;
    driver->cruiseSpeed = cruiseSpeed;
    driver->sensorIgnoresStatic = true;
    cars_.push_back({driver, -1, -1, {}, 0, driver->sensorHalfWidth});
    if (!PlaceCar(cars_.back(), false)) {
      engine::Destroy(object);
      cars_.pop_back();
      break;  // the map has no more room out of sight
    }
  }
}

int TrafficSystem::ExitLane(int turn) const {
  const LaneGraph& lanes = network->lanes();
  int lane = -1;
  for (int candidate : lanes.points()[lanes.edges()[turn].to].out) {
    if (lanes.edges()[candidate].road >= 0) lane = candidate;
  }
  return lane;
}

bool TrafficSystem::Closed(int edge) const {
  return edge >= 0 && edge < static_cast<int>(closed_.size()) && closed_[edge];
}

void TrafficSystem::CloseBlockedLanes() {
  // A level's obstacles (cones) stand on the lanes; the map's buildings and props are the
  // network's own and stand off them. A car sent down a lane with cones on it would run into
  // them and block the lane for good, so those lanes are closed to traffic.
  const LaneGraph& lanes = network->lanes();
  closed_.assign(lanes.edges().size(), false);
  const engine::Transform& city = network->transform();
  for (const engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
    if (collider->isTrigger || collider->attachedRigidbody()) continue;
    const engine::Transform* up = &collider->transform();
    while (up && up != &city) up = up->parent();
    if (up) continue;
    const engine::Vec3 at = collider->transform().position();
    for (int edge : lanes.laneEdges()) {
      engine::Vec3 off = lanes.ClosestOnEdge(edge, at) - at;
      off.y = 0;
      const float halfLane = network->roadMap().roads[lanes.edges()[edge].road].laneWidth * 0.5f;
      if (glm::length(off) < halfLane) closed_[edge] = true;
    }
  }
}

bool TrafficSystem::PlayerAtJunction(int node) const {
  // The player's car counts as inside while it is in or at the junction, and while it is
  // driving in and will be there before a car turning in now is through. Without the second,
  // a car would turn across an oncoming player who is already too close to stop.
  const engine::Vec2 centre = network->roadMap().nodes[node].at;
  const float reach = network->roadMap().JunctionHalfSize(node) + 4;
  const engine::Vec3 toCentre{centre.x - playerAt_.x, 0, centre.y - playerAt_.z};
  if (std::abs(toCentre.x) < reach && std::abs(toCentre.z) < reach) return true;
  const float distance = glm::length(toCentre);
  const float closing = glm::dot(playerVelocity_, toCentre) / std::max(distance, 1e-3f);
  if (closing < 1) return false;
  // Heading for the junction, not past it on a road beside it.
  const float miss = std::abs(playerVelocity_.x * toCentre.z - playerVelocity_.z * toCentre.x) /
                     std::max(glm::length(playerVelocity_), 1e-3f);
  return miss < reach && (distance - reach) / closing < kPlayerArrival;
}

void TrafficSystem::Plan(size_t index) {
  Car& car = cars_[index];
  vehicles::AIVehicle& driver = *car.driver;
  const LaneGraph& lanes = network->lanes();
  const engine::Vec3 position = driver.transform().position();
  const LaneEdge& lane = lanes.edges()[car.lane];
  // Leave the junction once the car is past the start of its new lane.
  if (car.junction >= 0) {
    engine::Vec3 past = position - car.laneStart;
    past.y = 0;
    engine::Vec3 dir = lane.shape.back() - lane.shape.front();
    dir.y = 0;
    if (driver.route.size() <= 1 + kLeadIns.size() && glm::dot(past, glm::normalize(dir)) > kClearPast) Release(car);
    return;
  }
  engine::Vec3 toEnd = lane.shape.back() - position;
  toEnd.y = 0;
  if (glm::length(toEnd) > kTurnLookahead) return;
  // The turns that lead onto an open lane.
  std::vector<int>& turns = turns_;
  turns.clear();
  for (int candidate : lanes.points()[lane.to].out) {
    if (!Closed(ExitLane(candidate))) turns.push_back(candidate);
  }
  if (turns.empty()) return;  // the car stops at the lane's end
  const int turn = turns[RandomBelow(static_cast<int>(turns.size()))];
  const LaneEdge& t = lanes.edges()[turn];
  if (t.junction >= 0 && holders_[t.junction] >= 0) return;  // yield: someone is inside
  if (t.junction >= 0 && PlayerAtJunction(t.junction)) return;
  const int nextLane = ExitLane(turn);
  if (nextLane < 0) return;
  // Enter only when the way out is clear, so no car is left standing in the junction.
  const LaneEdge& exit = lanes.edges()[nextLane];
  const engine::Vec3 exitDir = glm::normalize(exit.shape.back() - exit.shape.front());
  if (!SpotIsFree(exit.shape.front() + exitDir * 4.0f, 5, static_cast<int>(index))) return;
  if (t.junction >= 0) holders_[t.junction] = static_cast<int>(index);
  car.junction = t.junction;
  // Through the junction the car looks along its middle only: its side rays would stop it for
  // the cars waiting at the corners it turns past, and those wait for it.
  if (t.junction >= 0) driver.sensorHalfWidth = 0;
  const LaneEdge& out = lanes.edges()[nextLane];
  driver.route.clear();
  driver.route.insert(driver.route.end(), t.shape.begin(), t.shape.end());
  // Points a little way down the new lane bring the car back onto its line soon after a
  // tight turn; aimed straight at the lane's far end, it would run on beside the line (over
  // it, after a sharp right) for half a block.
  const engine::Vec3 outDir = glm::normalize(out.shape.back() - out.shape.front());
  for (const float metres : kLeadIns) {
    if (metres < out.length) driver.route.push_back(out.shape.front() + outDir * metres);
  }
  driver.route.push_back(out.shape.back());
  driver.holdAtEnd = true;
  car.lane = nextLane;
  car.laneStart = out.shape.front();
}

void TrafficSystem::FixedUpdate() {
  if (!network || !network->built()) return;
  const float dt = engine::Time::fixedDeltaTime();
  const engine::Vec3 player = PlayerPosition();
  // The player's velocity from its last two positions; a jump (getting in, a new level) is no
  // motion.
  engine::Vec3 moved{player.x - playerAt_.x, 0, player.z - playerAt_.z};
  playerVelocity_ = glm::length(moved) < kPlayerTopSpeed * dt ? moved / dt : engine::Vec3{0, 0, 0};
  playerAt_ = player;
  for (size_t i = 0; i < cars_.size(); ++i) {
    Car& car = cars_[i];
    if (!car.driver || car.lane < 0) continue;
    Plan(i);
    vehicles::VehicleControl* control = car.driver->control();
    const float speed = control ? std::abs(control->ForwardSpeed()) : 0;
    car.stuckFor = speed < 0.3f ? car.stuckFor + dt : 0;
    if (car.stuckFor > kStuckSeconds) {
      const engine::Vec3 d = car.driver->transform().position() - player;
      if (d.x * d.x + d.z * d.z > clearance * clearance) PlaceCar(car, false);  // out of sight: start afresh
      car.stuckFor = 0;
    }
  }
}

}  // namespace world
