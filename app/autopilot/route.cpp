#include "autopilot/route.h"

#include <glm/geometric.hpp>

namespace autopilot {

std::vector<engine::Vec3> StraightRoute::Plan(const engine::Vec3& from, const engine::Vec3* via, const engine::Vec3& goal) {
  std::vector<engine::Vec3> route;
  // A mark that lies on the way (or on the goal itself) needs no detour.
  if (via) {
    const engine::Vec3 toGoal = goal - from;
    const engine::Vec3 toVia = *via - from;
    const float length = glm::length(toGoal);
    const bool onTheWay = length > 0 && glm::length(toVia) < length &&
                          glm::length(glm::cross(toGoal / length, toVia)) < 1.0f;
    if (!onTheWay && glm::length(*via - goal) > 0.5f) route.push_back(*via);
  }
  route.push_back(goal);
  return route;
}

}  // namespace autopilot
