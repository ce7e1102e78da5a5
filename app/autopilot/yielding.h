#pragma once
// Yielding to traffic, as a careful driver does it: keep a gap to whatever is on the way ahead,
// and wait for a car that is about to cross it, but take no notice of cars that keep to
// lanes of their own (oncoming traffic, the next lane over). Judged on the ground plane from
// what a player sees of the other cars: where they are, which way they face, how they move.
#include <vector>

#include "platform/math.h"

namespace autopilot {

struct OtherCar {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 forward{0, 0, 1};
  engine::Vec3 velocity{0, 0, 0};
};

// The stretch of road the car will drive next: from its position to where it steers (`aim`),
// then along the route from `next` on, cut off at `length` metres.
std::vector<engine::Vec3> PathAhead(const engine::Vec3& position, const engine::Vec3& aim,
                                    const std::vector<engine::Vec3>& route, size_t next, float length);

// The speed to keep along `path` (which starts at the car) for the traffic: `cruise` when
// nothing is in the way, down to 0 to stop short of a car ahead or of one about to cross.
float TrafficSpeedLimit(const std::vector<engine::Vec3>& path, const std::vector<OtherCar>& traffic, float cruise);

// True when a car is behind, close enough that backing up `distance` metres would hit it.
bool TrafficBehind(const engine::Vec3& position, const engine::Vec3& forward, const std::vector<OtherCar>& traffic,
                   float distance);

}  // namespace autopilot
