/*
 * Walks an agent along planned corners on the ground plane. SetDestination gets the corners from
 * the planner in force; Update spends speed times delta time on them, drops each corner it passes,
 * and derives velocity and facing from the distance really moved. A changed planner version makes
 * Update plan again. The last corner stays in the list on arrival, so the agent still has a path
 * until ResetPath or a replan that finds none.
 */
#include <algorithm>
#include <cmath>

#include "engine/navigation/path_planner.h"
#include "platform/navigation.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace engine {

namespace {
// Walkable ground is flat: routes and distances live on the ground plane.
Vec3 OnPlane(const Vec3& point, float height) { return {point.x, height, point.z}; }

float PlaneDistance(const Vec3& a, const Vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

// The destination is kept even when no path is found, so a later replan, such as after a planner
// change, can still succeed.
bool NavMeshAgent::SetDestination(const Vec3& target) {
  destination_ = target;
  hasDestination_ = true;
  Replan();
  return hasPath_;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  hasPath_ = false;
  corners_.clear();
  velocity_ = {0, 0, 0};
}

void NavMeshAgent::Replan() {
  plannerVersion_ = navigation::PlannerVersion();
  const float height = transform().position().y;
  corners_ = navigation::Planner().Plan(transform().position(), destination_);
  for (Vec3& corner : corners_) corner = OnPlane(corner, height);
  hasPath_ = !corners_.empty();
}

// Adds up the legs on the ground plane: from x,z (0,0) through (3,4) to (3,10) it gives 5 + 6 =
// 11.
float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0;
  float total = 0;
  Vec3 from = transform().position();
  for (const Vec3& corner : corners_) {
    total += PlaneDistance(from, corner);
    from = corner;
  }
  return total;
}

void NavMeshAgent::Warp(const Vec3& position) {
  transform().set_position(position);
  velocity_ = {0, 0, 0};
  if (hasDestination_) Replan();
}

void NavMeshAgent::OnEnable() {
  if (hasDestination_) Replan();
}

void NavMeshAgent::Update() {
  // Cleared first so that each early return below leaves the agent reporting no movement.
  velocity_ = {0, 0, 0};
  if (!hasDestination_ || isStopped) return;
  if (plannerVersion_ != navigation::PlannerVersion()) Replan();
  if (!hasPath_) return;

  Transform& self = transform();
  Vec3 position = self.position();
  if (remainingDistance() <= stoppingDistance) return;

  // Walk the corners with this frame's budget; stop short by stoppingDistance at the end.
  float budget = speed * Time::deltaTime();
  const Vec3 start = position;
  // With a budget of 5, a stoppingDistance of 1, a corner 3 away and the last one 4 beyond it, the
  // first corner costs 3 and is removed. The 2 left is less than the reach of 4 - 1 = 3, so the
  // agent ends 2/4 of the way along the last leg.
  while (budget > 0 && !corners_.empty()) {
    const bool last = corners_.size() == 1;
    const float toCorner = PlaneDistance(position, corners_.front());
    const float reach = last ? std::max(0.0f, toCorner - stoppingDistance) : toCorner;
    if (budget < reach) {
      const Vec3 way = OnPlane(corners_.front(), position.y) - position;
      position += way * (budget / toCorner);
      budget = 0;
      break;
    }
    budget -= reach;
    if (last) {
      const Vec3 way = OnPlane(corners_.front(), position.y) - position;
      // The agent may already stand on the final corner, and the check avoids dividing by zero.
      position += toCorner > 0 ? way * (reach / toCorner) : Vec3{0, 0, 0};
      // Keep the final corner so remainingDistance reads the stopping gap, not zero path.
      break;
    }
    position = OnPlane(corners_.front(), position.y);
    corners_.erase(corners_.begin());
  }

  const Vec3 moved = position - start;
  const float dt = Time::deltaTime();
  if (dt > 0) velocity_ = moved / dt;
  self.set_position(position);
  // The threshold is a squared length, so moves under about a millionth of a unit, too short to
  // give a direction, leave the rotation alone.
  if (updateRotation && (moved.x * moved.x + moved.z * moved.z) > 1e-12f) {
    const Quat facing = math::LookRotation(Vec3{moved.x, 0, moved.z});
    self.set_rotation(math::RotateTowards(self.rotation(), facing, angularSpeed * dt));
  }
}

void RegisterNavigationTypes() {
  RegisterComponent<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace engine
