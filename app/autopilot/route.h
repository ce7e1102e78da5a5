#pragma once
// Where to drive: a planner turns the car's position and a goal into waypoints on the ground
// plane, the last one being the goal. The straight planner serves open ground (the lots, the
// test scenes); a lane-graph router takes its place where the scene has roads.
#include <memory>
#include <vector>

#include "platform/math.h"

namespace autopilot {

class RoutePlanner {
 public:
  virtual ~RoutePlanner() = default;
  // Waypoints from `from` to `goal`, ending at `goal`; `via` (when set) is a point the car
  // must pass on the way, such as a precise-stop mark.
  virtual std::vector<engine::Vec3> Plan(const engine::Vec3& from, const engine::Vec3* via, const engine::Vec3& goal) = 0;
};

class StraightRoute final : public RoutePlanner {
 public:
  std::vector<engine::Vec3> Plan(const engine::Vec3& from, const engine::Vec3* via, const engine::Vec3& goal) override;
};

}  // namespace autopilot
