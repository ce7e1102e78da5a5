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
    const world::LaneRoute lanes = network->Route(from, via ? *via : goal, heading);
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
