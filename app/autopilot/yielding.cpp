#include "autopilot/yielding.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "autopilot/ground.h"

namespace autopilot {

namespace {
constexpr float kCorridor = 2.45f;  // path to another car's axis: both half widths and a margin
constexpr float kGap = 7.0f;        // centre to centre when stopped behind a car: bumpers 2.5 m apart
constexpr float kAxle = 1.8f;       // a car is judged by its centre and two points this far along it
constexpr float kBraking = 4.0f;    // deceleration planned for, well below what the brakes give
constexpr float kHorizon = 3.0f;    // seconds the other cars are carried forward
constexpr float kStep = 0.25f;
constexpr float kNose = 2.2f;       // the car's front, ahead of its centre

struct OnPath {
  float along = 0;     // metres along the path to the point's place on it
  float side = 1e9f;   // metres from the path
  bool ahead = false;  // not behind the path's start
};

OnPath Project(const std::vector<engine::Vec3>& path, const engine::Vec3& point) {
  OnPath best;
  float walked = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const engine::Vec3 leg = Flat(path[i + 1] - path[i]);
    const float length = glm::length(leg);
    if (length < 1e-3f) continue;
    const float raw = glm::dot(Flat(point - path[i]), leg) / length;
    const float t = std::clamp(raw, 0.0f, length);
    const float side = glm::length(Flat(point - path[i]) - leg * (t / length));
    if (side < best.side) {
      best = {walked + t, side, !(i == 0 && raw < 0)};
    }
    walked += length;
  }
  return best;
}

// Where on the path a car standing at `centre` and facing `heading` would be in the way: the
// nearest of its sample points inside the corridor ahead of the car's nose, or a negative
// value. What is beside the car already is past avoiding by braking.
float InTheWay(const std::vector<engine::Vec3>& path, const engine::Vec3& centre, const engine::Vec3& heading) {
  float nearest = -1;
  for (const float offset : {0.0f, kAxle, -kAxle}) {
    const OnPath on = Project(path, centre + heading * offset);
    if (on.ahead && on.along >= kNose && on.side < kCorridor && (nearest < 0 || on.along < nearest)) {
      nearest = on.along;
    }
  }
  return nearest;
}

engine::Vec3 Heading(const OtherCar& car) {
  const engine::Vec3 forward = Flat(car.forward);
  return glm::length(forward) > 1e-3f ? glm::normalize(forward) : engine::Vec3{0, 0, 1};
}

// The way the path runs `along` metres from its start.
engine::Vec3 DirectionAt(const std::vector<engine::Vec3>& path, float along) {
  float walked = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const engine::Vec3 leg = Flat(path[i + 1] - path[i]);
    const float length = glm::length(leg);
    walked += length;
    if ((walked >= along || i + 2 == path.size()) && length > 1e-3f) return leg / length;
  }
  return {0, 0, 0};
}

// Behind the path's start, on the line of its first leg: a car following this one.
bool Following(const std::vector<engine::Vec3>& path, const engine::Vec3& at) {
  const engine::Vec3 leg = Flat(path[1] - path[0]);
  const float length = glm::length(leg);
  if (length < 1e-3f) return false;
  const engine::Vec3 rel = Flat(at - path[0]);
  const float along = glm::dot(rel, leg) / length;
  return along < 0 && glm::length(rel - leg * (along / length)) < kCorridor;
}

// The speed from which the car still stops `kGap` short of a point `along` metres ahead that
// moves on along the path at `leaving` metres per second.
float StopShortOf(float along, float leaving) {
  return std::sqrt(std::max(leaving, 0.0f) * std::max(leaving, 0.0f) + 2 * kBraking * std::max(along - kGap, 0.0f));
}
}  // namespace

std::vector<engine::Vec3> PathAhead(const engine::Vec3& position, const engine::Vec3& aim,
                                    const std::vector<engine::Vec3>& route, size_t next, float length) {
  std::vector<engine::Vec3> path{Flat(position)};
  float left = length;
  const auto add = [&](const engine::Vec3& point) {
    const float leg = glm::length(Flat(point) - path.back());
    if (leg < 1e-3f || left <= 0) return;
    path.push_back(path.back() + (Flat(point) - path.back()) * (std::min(leg, left) / leg));
    left -= leg;
  };
  add(aim);  // the car comes onto its lane line by then
  for (size_t i = next; i < route.size() && left > 0; ++i) add(route[i]);
  return path;
}

float TrafficSpeedLimit(const std::vector<engine::Vec3>& path, const std::vector<OtherCar>& traffic, float cruise) {
  float limit = cruise;
  if (path.size() < 2) return limit;
  for (const OtherCar& other : traffic) {
    const engine::Vec3 at = Flat(other.position);
    if (glm::length(at - path.front()) > 60) continue;
    const engine::Vec3 heading = Heading(other);
    const engine::Vec3 velocity = Flat(other.velocity);
    // On the way now: keep the gap, following it if it drives on along the path.
    const float now = InTheWay(path, at, heading);
    if (now >= 0) {
      limit = std::min(limit, StopShortOf(now, glm::dot(velocity, DirectionAt(path, Project(path, at).along))));
      continue;
    }
    // Not on the way yet: carried forward along its motion, does it come onto it? A car
    // behind, on the path's own line, is one following: it is not waited for.
    const float moving = glm::length(velocity);
    if (moving < 0.5f || Following(path, at)) continue;
    const engine::Vec3 going = velocity / moving;
    for (float t = kStep; t <= kHorizon + 1e-3f; t += kStep) {
      const float meets = InTheWay(path, at + velocity * t, going);
      if (meets < 0) continue;
      limit = std::min(limit, StopShortOf(meets, 0));
      break;
    }
  }
  return limit;
}

bool TrafficBehind(const engine::Vec3& position, const engine::Vec3& forward, const std::vector<OtherCar>& traffic,
                   float distance) {
  const engine::Vec3 back = -glm::normalize(Flat(forward));
  const std::vector<engine::Vec3> path{Flat(position), Flat(position) + back * (distance + kGap)};
  for (const OtherCar& other : traffic) {
    if (InTheWay(path, Flat(other.position), Heading(other)) >= 0) return true;
  }
  return false;
}

}  // namespace autopilot
