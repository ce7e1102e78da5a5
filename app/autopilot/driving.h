#pragma once
// Steering and speed control toward a route, as a driver with a pad would give them: aim at
// a point a little ahead on the route, keep a speed the brakes can still shed before the
// goal, and come to rest on it.
#include <vector>

#include "packs/vehicles/input_controller.h"
#include "platform/math.h"

namespace autopilot {

struct CarState {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 forward{0, 0, 1};
  float speed = 0;          // signed, along forward
  float maxSteerAngle = 32; // degrees at full lock
  float wheelBase = 2.6f;
};

struct DriveTuning {
  float cruise = 12;         // top speed on a straight
  float braking = 5;         // deceleration planned for the stop, below what the brakes give
  float arrive = 0.35f;      // the goal is reached within this distance
  float lookAhead = 3;       // steering aims this far along the route, and more with speed
  float cornerSpeed = 4.5f;  // through a right-angle turn
  // Aim along the legs between route points (a lane line), or straight at the next point
  // (parking-lot paths, whose points are close together and must each be reached).
  bool followLegs = true;
};

struct DriveCommand {
  vehicles::DriveInput input;
  bool arrived = false;      // at rest on the goal
  size_t waypoint = 0;       // the route point aimed at
};

// Where the steering aims: a point ahead along the route from the car's place on the leg it
// drives (`waypoint` is that leg's end), so the car keeps to the lane line instead of
// cutting across toward a far waypoint; after a turn that would leave it by the centre line
// for a whole block. Before the first leg, the waypoint itself. `next` is the first route
// point past the aim.
struct Aim {
  engine::Vec3 point;
  size_t next = 0;
};
Aim AimPoint(const CarState& car, const std::vector<engine::Vec3>& route, size_t waypoint, const DriveTuning& tuning);

// `route` is the remaining route (the last point is the goal); `waypoint` the point aimed at
// in the previous frame. `limit` caps the speed (traffic ahead gives 0).
DriveCommand Drive(const CarState& car, const std::vector<engine::Vec3>& route, size_t waypoint,
                   const DriveTuning& tuning, float limit);

}  // namespace autopilot
