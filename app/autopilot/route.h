#pragma once
// Where to drive: a planner turns the car's position and a goal into waypoints on the ground
// plane, the last one being the goal. The straight planner serves open ground (the lots, the
// test scenes); a lane-graph router takes its place where the scene has roads.
#include <memory>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace autopilot {

class RoutePlanner {
 public:
  virtual ~RoutePlanner() = default;
  // Waypoints from `from` (the car heading along `heading`) to `goal`, ending at `goal`; `via`
  // (when set) is a point the car must pass on the way, such as a precise-stop mark.
  virtual std::vector<engine::Vec3> Plan(const engine::Vec3& from, const engine::Vec3& heading, const engine::Vec3* via,
                                         const engine::Vec3& goal) = 0;
  // Obstacles (ground-plane points) whose lanes later plans keep off where another way leads
  // there: a cone stretch on one lane of a wide road is passed in the next lane.
  void Avoid(std::vector<engine::Vec3> obstacles) { avoid_ = std::move(obstacles); }

 protected:
  std::vector<engine::Vec3> avoid_;
};

class StraightRoute final : public RoutePlanner {
 public:
  std::vector<engine::Vec3> Plan(const engine::Vec3& from, const engine::Vec3& heading, const engine::Vec3* via,
                                 const engine::Vec3& goal) override;
};

// The lane-graph router where the scene's road network covers the car, else straight lines.
std::unique_ptr<RoutePlanner> MakeRoutePlanner();

// Bends a route around obstacles (ground-plane points): a leg that passes closer than `hit` to
// one gets a waypoint beside it, `clearance` away on the side the leg already leans to. Cones
// lining a lane wider than twice `hit` are driven between, not around.
void AvoidObstacles(std::vector<engine::Vec3>& route, const engine::Vec3& from, const std::vector<engine::Vec3>& obstacles,
                    float hit, float clearance);

}  // namespace autopilot
