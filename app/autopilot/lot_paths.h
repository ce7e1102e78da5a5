#pragma once
// Paths for parking in a lot as a careful driver parks: swing wide, come into the bay straight
// along its axis (down the whole cone lane where there is one), and back out the same way
// before driving on. A path is two turns of a fixed radius joined by a straight, the shortest
// of the four turn-straight-turn shapes whose car outline keeps clear of every solid, sampled
// densely so the steering can follow it, with the speed to keep at each point.
#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace autopilot {

// A place and a facing on the ground plane (`heading` is a unit vector; y is ignored).
struct Pose {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 heading{0, 0, 1};
};

// An obstacle's footprint: a rectangle centred on `centre`, its long side along `axis`.
struct Solid {
  engine::Vec3 centre{0, 0, 0};
  engine::Vec3 axis{0, 0, 1};
  float halfWidth = 0.5f;
  float halfLength = 0.5f;
};

struct CarOutline {
  float halfWidth = 1.0f;
  float halfLength = 2.2f;
};

// The two turns of `radius` and the straight between them from `from` to `to`, one sample every
// `step` metres (the first sample after `from`, the last on `to`); each shape that exists.
std::vector<std::vector<engine::Vec3>> TurnStraightTurn(const Pose& from, const Pose& to, float radius, float step);

// Whether the outline, facing along the path at every sample (`heading` at the first), stays
// more than `margin` from every solid.
bool PathClears(const std::vector<engine::Vec3>& path, const engine::Vec3& start, const engine::Vec3& heading,
                const CarOutline& car, const std::vector<Solid>& solids, float margin);

struct LotPathTuning {
  float radius = 5.5f;     // of the turns: well above the tightest a car can steer
  float margin = 0.3f;     // kept from every solid while driving the path
  float step = 0.5f;       // between samples
  float turnSpeed = 4.0f;  // through the turns and down the straight run into a bay
  float cruise = 10.0f;    // on the straights between
};

struct LotPath {
  std::vector<engine::Vec3> backOut;  // reversed along the car's own axis first; empty when none
  std::vector<engine::Vec3> points;   // then driven forward; the last is the stop
  std::vector<float> speeds;          // the top speed at each of `points`
};

// The aisles' way from a place to another (the lane graph), for going round rows of parked cars.
using AisleRoute = std::function<std::vector<engine::Vec3>(const Pose& from, const engine::Vec3& to)>;

// From `car` into `stop`, the last `run` metres straight along the stop's heading, for the first
// of `runs` (longest first) that a clear path allows: straight across the lot, else along the
// aisles (`aisles`, when set) to a place on them from which the turn into the bay is clear. With
// `mayBackOut` the car may first back straight out of where it stands (a bay it has just parked
// in) by up to `backOutLimit` metres.
std::optional<LotPath> PlanLotPath(const Pose& car, const Pose& stop, const std::vector<float>& runs,
                                   const CarOutline& outline, const std::vector<Solid>& solids, bool mayBackOut,
                                   float backOutLimit, const LotPathTuning& tuning = {},
                                   const AisleRoute& aisles = nullptr);

}  // namespace autopilot
