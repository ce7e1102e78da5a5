#pragma once
// Version of the planner in force, so agents notice a replaced planner.
namespace engine::navigation {
unsigned PlannerVersion();
}  // namespace engine::navigation
