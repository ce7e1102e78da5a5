#include "autopilot/route.h"

#include <glm/geometric.hpp>

// The road network arrives with the world; until a tree has it, routes are straight.
#if __has_include("gameplay/world/road_network.h")
#include "gameplay/world/road_network.h"
#define CURBSIDE_HAS_LANE_GRAPH 1
#endif

namespace autopilot {

namespace {
// The mark, unless it lies on the straight way to the goal (or on the goal itself).
void AddFinalApproach(std::vector<engine::Vec3>& route, const engine::Vec3& from, const engine::Vec3* via,
                      const engine::Vec3& goal) {
  if (via) {
    const engine::Vec3 toGoal = goal - from;
    const engine::Vec3 toVia = *via - from;
    const float length = glm::length(toGoal);
    const bool onTheWay = length > 0 && glm::length(toVia) < length &&
                          glm::length(glm::cross(toGoal / length, toVia)) < 1.0f;
    if (!onTheWay && glm::length(*via - goal) > 0.5f) route.push_back(*via);
  }
  route.push_back(goal);
}
}  // namespace

void AvoidObstacles(std::vector<engine::Vec3>& route, const engine::Vec3& from, const std::vector<engine::Vec3>& obstacles,
                    float hit, float clearance) {
  const auto flat = [](engine::Vec3 v) {
    v.y = 0;
    return v;
  };
  // Each pass inserts at most one detour per leg; a few passes settle clusters of cones.
  for (int pass = 0; pass < 4; ++pass) {
    bool changed = false;
    engine::Vec3 start = from;
    for (size_t i = 0; i < route.size() && route.size() < 200; ++i) {
      const engine::Vec3 leg = flat(route[i] - start);
      const float length = glm::length(leg);
      if (length < 0.5f) {
        start = route[i];
        continue;
      }
      const engine::Vec3 along = leg / length;
      const engine::Vec3 side{along.z, 0, -along.x};
      const engine::Vec3* nearest = nullptr;
      float nearestAt = length;
      float offset = 0;
      for (const engine::Vec3& obstacle : obstacles) {
        const engine::Vec3 gap = flat(obstacle - start);
        const float at = glm::dot(gap, along);
        const float lateral = glm::dot(gap, side);
        // Obstacles at the leg's ends are the goal's own surroundings: leave them.
        if (at < 1.0f || at > length - 1.0f || std::abs(lateral) >= hit || at >= nearestAt) continue;
        nearest = &obstacle;
        nearestAt = at;
        offset = lateral;
      }
      if (nearest) {
        // Pass on the side away from the obstacle, by the clearance.
        const float push = offset >= 0 ? -clearance : clearance;
        engine::Vec3 detour = start + along * nearestAt + side * (offset + push);
        detour.y = route[i].y;
        route.insert(route.begin() + static_cast<long>(i), detour);
        changed = true;
      }
      start = route[i];
    }
    if (!changed) break;
  }
}

std::vector<engine::Vec3> StraightRoute::Plan(const engine::Vec3& from, const engine::Vec3& /*heading*/,
                                              const engine::Vec3* via, const engine::Vec3& goal) {
  std::vector<engine::Vec3> route;
  AddFinalApproach(route, from, via, goal);
  return route;
}

#ifdef CURBSIDE_HAS_LANE_GRAPH
namespace {
class LaneGraphRoute final : public RoutePlanner {
 public:
  std::vector<engine::Vec3> Plan(const engine::Vec3& from, const engine::Vec3& heading, const engine::Vec3* via,
                                 const engine::Vec3& goal) override {
    const world::RoadNetwork* network = world::RoadNetwork::At(from);
    if (!network) return straight_.Plan(from, heading, via, goal);
    const world::LaneRoute lanes = network->Route(from, via ? *via : goal, heading, avoid_);
    if (!lanes.found || lanes.points.empty()) return straight_.Plan(from, heading, via, goal);
    std::vector<engine::Vec3> route = lanes.points;
    AddFinalApproach(route, route.back(), via, goal);
    return route;
  }

 private:
  StraightRoute straight_;
};
}  // namespace

std::unique_ptr<RoutePlanner> MakeRoutePlanner() { return std::make_unique<LaneGraphRoute>(); }
#else
std::unique_ptr<RoutePlanner> MakeRoutePlanner() { return std::make_unique<StraightRoute>(); }
#endif

}  // namespace autopilot
