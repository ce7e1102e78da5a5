#pragma once
// Navigation-mesh agents: walk their object over the walkable ground toward a destination.
// The route comes from the path planner in force; the default walks a straight line on the
// ground plane. Agents keep their own height: walkable ground is flat.
#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace engine {

// Plans a route of corners from `from` to `to`; the last corner is the reachable end.
// Returns no corners when there is no way at all.
class PathPlanner {
 public:
  virtual ~PathPlanner() = default;
  virtual std::vector<Vec3> Plan(const Vec3& from, const Vec3& to) = 0;
};

class StraightLinePlanner final : public PathPlanner {
 public:
  std::vector<Vec3> Plan(const Vec3& from, const Vec3& to) override;
};

namespace navigation {
// Replaces the planner for every agent (none restores the straight line); agents plan again
// on their next update.
void SetPathPlanner(std::unique_ptr<PathPlanner> planner);
PathPlanner& Planner();
}  // namespace navigation

// Switching the agent off stops it where it is; switching it on again resumes the walk to
// the destination it kept.
class NavMeshAgent final : public Behaviour {
 public:
  float speed = 3.5f;           // units per second of scaled time
  float angularSpeed = 120;     // degrees per second when turning to face the way
  float stoppingDistance = 0;   // stops this close to the destination
  bool updateRotation = true;
  bool isStopped = false;       // holds the agent while keeping its path

  Vec3 destination() const { return destination_; }
  void set_destination(const Vec3& target) { SetDestination(target); }
  // Plans at once; false (and no path) when the planner finds no way.
  bool SetDestination(const Vec3& target);
  void ResetPath();

  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return false; }  // planning is synchronous
  // Along the remaining corners, on the ground plane; 0 without a path.
  float remainingDistance() const;
  const std::vector<Vec3>& corners() const { return corners_; }
  Vec3 velocity() const { return velocity_; }
  // Moves the agent at once and plans again from there.
  void Warp(const Vec3& position);

  // Plans again from where the object is now: it may have been carried while switched off.
  void OnEnable() override;
  void Update() override;

 private:
  void Replan();

  Vec3 destination_{0, 0, 0};
  bool hasDestination_ = false;
  bool hasPath_ = false;
  std::vector<Vec3> corners_;
  Vec3 velocity_{0, 0, 0};
  unsigned plannerVersion_ = 0;  // which planner the corners came from
};

// Registers NavMeshAgent.
void RegisterNavigationTypes();

}  // namespace engine
