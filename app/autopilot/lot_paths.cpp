#include "autopilot/lot_paths.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "autopilot/ground.h"

namespace autopilot {

namespace {
constexpr float kTwoPi = 6.283185307179586f;
constexpr float kBackOutStep = 1.5f;     // backing out is tried in steps of this
constexpr float kBackOutMargin = 0.05f;  // backing out the way the car came in: a hair is enough
constexpr float kAisleStep = 3.0f;    // between the places on the aisles tried for the turn in
constexpr float kAisleReach = 45.0f;  // the farthest of them from the bay
constexpr float kSideViaBefore[] = {10.0f, 14.0f, 18.0f};  // how far before the way into a bay
constexpr float kSideViaAside[] = {3.5f, -3.5f, 6.0f, -6.0f};  // and beside it, the places tried
constexpr int kAisleBackSteps = 6;       // the most steps backed out before going by the aisles

// Yaw in radians: forward (sin, cos) on x and z, right (cos, -sin); a right turn raises it.
engine::Vec3 Forward(float yaw) { return {std::sin(yaw), 0, std::cos(yaw)}; }
engine::Vec3 Right(float yaw) { return {std::cos(yaw), 0, -std::sin(yaw)}; }
float YawOf(const engine::Vec3& v) { return std::atan2(v.x, v.z); }

float Wrap(float angle) {
  angle = std::fmod(angle, kTwoPi);
  if (angle < 0) angle += kTwoPi;
  return angle > kTwoPi - 1e-4f ? 0.0f : angle;
}

struct Shape {
  float yaw0, radius;
  int turn1, turn2;          // +1 right, -1 left
  engine::Vec3 centre1, centre2, tangent1;
  float straightYaw, arc1, straight, arc2;  // arc angles in radians, the straight in metres
  float Length() const { return radius * (arc1 + arc2) + straight; }

  engine::Vec3 At(float s) const {
    if (s <= radius * arc1) return centre1 - Right(yaw0 + turn1 * s / radius) * (turn1 * radius);
    s -= radius * arc1;
    if (s <= straight) return tangent1 + Forward(straightYaw) * s;
    s -= straight;
    return centre2 - Right(straightYaw + turn2 * s / radius) * (turn2 * radius);
  }
  bool OnTurn(float s) const { return s < radius * arc1 || s > radius * arc1 + straight; }
};

std::vector<Shape> Shapes(const Pose& from, const Pose& to, float radius) {
  std::vector<Shape> shapes;
  const float yaw0 = YawOf(Flat(from.heading)), yaw1 = YawOf(Flat(to.heading));
  for (int turn1 : {1, -1}) {
    for (int turn2 : {1, -1}) {
      Shape shape{yaw0, radius, turn1, turn2, {}, {}, {}, 0, 0, 0, 0};
      shape.centre1 = Flat(from.position) + Right(yaw0) * (turn1 * radius);
      shape.centre2 = Flat(to.position) + Right(yaw1) * (turn2 * radius);
      const engine::Vec3 between = shape.centre2 - shape.centre1;
      const float distance = glm::length(between);
      if (turn1 == turn2) {
        if (distance < 1e-4f) continue;
        shape.straightYaw = YawOf(between);
        shape.straight = distance;
      } else {
        if (distance < 2 * radius) continue;
        shape.straight = std::sqrt(distance * distance - 4 * radius * radius);
        shape.straightYaw = YawOf(between) + std::atan2(2.0f * turn1 * radius, shape.straight);
      }
      shape.tangent1 = shape.centre1 - Right(shape.straightYaw) * (turn1 * radius);
      shape.arc1 = Wrap(turn1 * (shape.straightYaw - yaw0));
      shape.arc2 = Wrap(turn2 * (yaw1 - shape.straightYaw));
      shapes.push_back(shape);
    }
  }
  std::sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.Length() < b.Length(); });
  return shapes;
}

// Separating-axis test of two rectangles on the ground plane.
bool Overlap(const engine::Vec3& centreA, const engine::Vec3& axisA, float halfWidthA, float halfLengthA,
             const Solid& b) {
  const engine::Vec3 gap = Flat(b.centre - centreA);
  const float reachA = halfWidthA + halfLengthA, reachB = b.halfWidth + b.halfLength;
  if (glm::dot(gap, gap) > (reachA + reachB) * (reachA + reachB)) return false;
  const engine::Vec3 sideA{axisA.z, 0, -axisA.x};
  const engine::Vec3 axisB = Flat(b.axis);
  const engine::Vec3 sideB{axisB.z, 0, -axisB.x};
  for (const engine::Vec3& n : {axisA, sideA, axisB, sideB}) {
    const float ra = halfLengthA * std::abs(glm::dot(axisA, n)) + halfWidthA * std::abs(glm::dot(sideA, n));
    const float rb = b.halfLength * std::abs(glm::dot(axisB, n)) + b.halfWidth * std::abs(glm::dot(sideB, n));
    if (std::abs(glm::dot(gap, n)) > ra + rb) return false;
  }
  return true;
}

std::vector<engine::Vec3> Straight(const engine::Vec3& from, const engine::Vec3& to, float step) {
  std::vector<engine::Vec3> points;
  const float length = glm::length(Flat(to - from));
  const int count = std::max(1, static_cast<int>(std::ceil(length / step)));
  for (int i = 1; i <= count; ++i) points.push_back(from + (to - from) * (static_cast<float>(i) / count));
  return points;
}
// The route with a point at least every `step` metres.
std::vector<engine::Vec3> Densified(const std::vector<engine::Vec3>& route, float step) {
  std::vector<engine::Vec3> points;
  for (size_t i = 0; i < route.size(); ++i) {
    if (i > 0) {
      const std::vector<engine::Vec3> leg = Straight(route[i - 1], route[i], step);
      points.insert(points.end(), leg.begin(), leg.end() - 1);
    }
    points.push_back(route[i]);
  }
  return points;
}
}  // namespace

std::vector<std::vector<engine::Vec3>> TurnStraightTurn(const Pose& from, const Pose& to, float radius, float step) {
  std::vector<std::vector<engine::Vec3>> paths;
  for (const Shape& shape : Shapes(from, to, radius)) {
    std::vector<engine::Vec3> points;
    const float length = shape.Length();
    const int count = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int i = 1; i < count; ++i) points.push_back(shape.At(length * i / count));
    points.push_back(Flat(to.position));
    paths.push_back(std::move(points));
  }
  return paths;
}

bool PathClears(const std::vector<engine::Vec3>& path, const engine::Vec3& start, const engine::Vec3& heading,
                const CarOutline& car, const std::vector<Solid>& solids, float margin) {
  // Only what stands within reach of a stretch of the path can touch the car on it: the
  // planner tries many paths in a lot full of cones and parked cars, so what stands near the
  // whole path is picked first, then, for each stretch of a few points, what stands near it.
  constexpr size_t kStretch = 8;
  const float reach = car.halfWidth + car.halfLength + 2 * margin;
  const auto nearBox = [&](size_t first, size_t last, const auto& from, std::vector<const Solid*>& near) {
    engine::Vec3 low = Flat(path[first]), high = low;
    for (size_t i = first; i < last; ++i) {
      low = glm::min(low, Flat(path[i]));
      high = glm::max(high, Flat(path[i]));
    }
    near.clear();
    for (const Solid* solid : from) {
      const float within = reach + solid->halfWidth + solid->halfLength;
      const engine::Vec3 at = Flat(solid->centre);
      if (at.x >= low.x - within && at.x <= high.x + within && at.z >= low.z - within && at.z <= high.z + within) {
        near.push_back(solid);
      }
    }
  };
  if (path.empty()) return true;
  std::vector<const Solid*> all, nearPath, nearStretch;
  all.reserve(solids.size());
  for (const Solid& solid : solids) all.push_back(&solid);
  nearBox(0, path.size(), all, nearPath);
  engine::Vec3 previous = Flat(start);
  engine::Vec3 facing = glm::normalize(Flat(heading));
  for (size_t first = 0; first < path.size(); first += kStretch) {
    const size_t last = std::min(path.size(), first + kStretch);
    nearBox(first, last, nearPath, nearStretch);
    for (size_t i = first; i < last; ++i) {
      const engine::Vec3 point = Flat(path[i]);
      const engine::Vec3 step = point - previous;
      if (glm::length(step) > 1e-3f) facing = glm::normalize(step);
      for (const Solid* solid : nearStretch) {
        if (Overlap(point, facing, car.halfWidth + margin, car.halfLength + margin, *solid)) return false;
      }
      previous = point;
    }
  }
  return true;
}

namespace {
// The turn from `from` into the entry and the run into the bay after it, appended to `path`
// when one clears.
bool AddTurnIn(LotPath& path, const Pose& from, const Pose& entry, const engine::Vec3& stop, float run,
               const CarOutline& outline, const std::vector<Solid>& solids, const LotPathTuning& tuning) {
  const size_t kept = path.points.size();
  for (const Shape& shape : Shapes(from, entry, tuning.radius)) {
    path.points.resize(kept);
    path.speeds.resize(kept);
    const float length = shape.Length();
    const int count = std::max(1, static_cast<int>(std::ceil(length / tuning.step)));
    for (int i = 1; i <= count; ++i) {
      const float s = length * i / count;
      path.points.push_back(i == count ? entry.position : shape.At(s));
      path.speeds.push_back(shape.OnTurn(s) ? tuning.turnSpeed : tuning.cruise);
    }
    if (run > 0) {
      for (const engine::Vec3& point : Straight(entry.position, stop, tuning.step)) {
        path.points.push_back(point);
        path.speeds.push_back(tuning.turnSpeed);
      }
    }
    const std::vector<engine::Vec3> turn(path.points.begin() + static_cast<long>(kept), path.points.end());
    if (PathClears(turn, from.position, from.heading, outline, solids, tuning.margin)) return true;
  }
  path.points.resize(kept);
  path.speeds.resize(kept);
  return false;
}
}  // namespace

std::optional<LotPath> PlanLotPath(const Pose& car, const Pose& stop, const std::vector<float>& runs,
                                   const CarOutline& outline, const std::vector<Solid>& solids, bool mayBackOut,
                                   float backOutLimit, const LotPathTuning& tuning, const AisleRoute& aisles) {
  const engine::Vec3 heading = glm::normalize(Flat(car.heading));
  const engine::Vec3 axis = glm::normalize(Flat(stop.heading));
  const engine::Vec3 target = Flat(stop.position);
  // What the car already touches where it stands does not stop it backing away from it.
  std::vector<Solid> clearOfStart;
  for (const Solid& solid : solids) {
    if (!Overlap(Flat(car.position), heading, outline.halfWidth + kBackOutMargin, outline.halfLength + kBackOutMargin,
                 solid)) {
      clearOfStart.push_back(solid);
    }
  }
  const int backSteps = mayBackOut ? static_cast<int>(backOutLimit / kBackOutStep) : 0;
  const auto backOut = [&](int back, LotPath& path) {
    path = {};
    if (back == 0) return true;
    path.backOut = Straight(Flat(car.position), Flat(car.position) - heading * (back * kBackOutStep), tuning.step);
    return PathClears(path.backOut, car.position, heading, outline, clearOfStart, kBackOutMargin);
  };
  LotPath path;
  // Straight across the lot after backing out as little as will do, the longest run first.
  for (int back = 0; back <= backSteps && backOut(back, path); ++back) {
    const Pose from{Flat(car.position) - heading * (back * kBackOutStep), heading};
    for (const float run : runs) {
      if (AddTurnIn(path, from, {target - axis * run, axis}, target, run, outline, solids, tuning)) return path;
    }
  }
  // Else by way of a place beside the way into the bay, facing along it: out to one side and
  // back in (from a bay to another of the same row, say).
  for (int back = 0; back <= std::min(backSteps, kAisleBackSteps) && backOut(back, path); ++back) {
    const Pose from{Flat(car.position) - heading * (back * kBackOutStep), heading};
    const engine::Vec3 side{axis.z, 0, -axis.x};
    for (const float run : runs) {
      const Pose entry{target - axis * run, axis};
      for (const float before : kSideViaBefore) {
        for (const float aside : kSideViaAside) {
          const Pose via{entry.position - axis * before + side * aside, axis};
          path.points.clear();
          path.speeds.clear();
          if (AddTurnIn(path, from, via, via.position, 0, outline, solids, tuning) &&
              AddTurnIn(path, via, entry, target, run, outline, solids, tuning)) {
            return path;
          }
        }
      }
    }
  }
  if (!aisles) return std::nullopt;
  // Else by way of a place on the aisles, the nearest to the bay first: with a clear turn onto
  // them from where the car stands, or else along the aisles themselves.
  for (const bool alongAisles : {false, true}) {
    for (int back = 0; back <= std::min(backSteps, kAisleBackSteps) && backOut(back, path); ++back) {
      const Pose from{Flat(car.position) - heading * (back * kBackOutStep), heading};
      for (const float run : runs) {
        const Pose entry{target - axis * run, axis};
        const std::vector<engine::Vec3> lanes = Densified(aisles(from, entry.position), kAisleStep);
        for (size_t i = lanes.size(); i-- > 1;) {
          const engine::Vec3 at = Flat(lanes[i]);
          const engine::Vec3 way = at - Flat(lanes[i - 1]);
          const float distance = glm::length(at - entry.position);
          if (glm::length(way) < 0.1f || distance < tuning.radius) continue;
          if (distance > kAisleReach) break;
          const Pose via{at, glm::normalize(way)};
          path.points.clear();
          path.speeds.clear();
          if (alongAisles) {
            // The way onto the aisles is steered straight at their first point: it must clear.
            if (!PathClears(Straight(from.position, lanes.front(), tuning.step), from.position, heading, outline,
                            solids, tuning.margin)) {
              break;
            }
            path.points.assign(lanes.begin(), lanes.begin() + static_cast<long>(i) + 1);
            path.speeds.assign(path.points.size(), tuning.cruise);
          } else if (!AddTurnIn(path, from, via, at, 0, outline, solids, tuning)) {
            continue;
          }
          if (AddTurnIn(path, via, entry, target, run, outline, solids, tuning)) return path;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace autopilot
