/*
 * Keeps the installed path planner and falls back to a straight line when there is none.
 * SetPathPlanner raises the version on each call, also when it is given null to return to the
 * straight line, so callers can notice the change.
 */
#include "engine/navigation/path_planner.h"

#include <memory>
#include <utility>

#include "platform/navigation.h"

namespace engine {

std::vector<Vec3> StraightLinePlanner::Plan(const Vec3&, const Vec3& to) { return {to}; }

namespace navigation {
namespace {
std::unique_ptr<PathPlanner>& Installed() {
  static std::unique_ptr<PathPlanner> planner;
  return planner;
}
unsigned& Version() {
  static unsigned version = 1;
  return version;
}
}  // namespace

void SetPathPlanner(std::unique_ptr<PathPlanner> planner) {
  Installed() = std::move(planner);
  ++Version();
}

PathPlanner& Planner() {
  static StraightLinePlanner straight;
  if (Installed()) return *Installed();
  return straight;
}

unsigned PlannerVersion() { return Version(); }

}  // namespace navigation
}  // namespace engine
