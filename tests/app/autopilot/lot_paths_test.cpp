// Paths into parking bays: the turn-straight-turn shapes end on the pose asked for, and a
// planned path keeps the car's outline clear of the parked cars and cones of the lot's rows
// (laid out as the lot map lays them), coming into the bay straight along its axis.
#include "autopilot/lot_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

namespace {

using autopilot::CarOutline;
using autopilot::LotPath;
using autopilot::Pose;
using autopilot::Solid;
using engine::Vec3;

constexpr Vec3 kNorth{0, 0, 1}, kSouth{0, 0, -1}, kWest{-1, 0, 0}, kEast{1, 0, 0};
const CarOutline kSedan{0.95f, 2.25f};

Solid ParkedCar(float x, float z, const Vec3& axis) { return {{x, 0, z}, axis, 0.95f, 2.15f}; }
Solid Cone(float x, float z) { return {{x, 0, z}, kNorth, 0.3f, 0.3f}; }

float Distance(const Vec3& a, const Vec3& b) { return glm::length(Vec3{a.x - b.x, 0, a.z - b.z}); }

// The heading of the path's last steps: the way the car faces when it stops.
Vec3 FinalHeading(const std::vector<Vec3>& points) {
  const Vec3 way = points.back() - points[points.size() - 4];
  return glm::normalize(Vec3{way.x, 0, way.z});
}

TEST(TurnStraightTurn, EveryShapeEndsOnTheGoalAndStepsEvenly) {
  struct Case {
    std::string name;
    Pose from, to;
  };
  const std::vector<Case> cases = {
      {"a bay off to the left", {{0, 0, 0}, kNorth}, {{-20, 0, 15}, kWest}},
      {"turning right round", {{0, 0, 0}, kNorth}, {{8, 0, -4}, kSouth}},
      {"far and straight ahead", {{0, 0, 0}, kEast}, {{40, 0, 0}, kEast}},
  };
  for (const Case& c : cases) {
    const auto paths = autopilot::TurnStraightTurn(c.from, c.to, 5.5f, 0.5f);
    ASSERT_FALSE(paths.empty()) << c.name;
    for (const auto& path : paths) {
      ASSERT_GE(path.size(), 4u) << c.name;
      EXPECT_LT(Distance(path.back(), c.to.position), 1e-3f) << c.name;
      EXPECT_GT(glm::dot(FinalHeading(path), c.to.heading), 0.99f) << c.name;
      Vec3 previous = c.from.position;
      for (const Vec3& point : path) {
        EXPECT_LT(Distance(point, previous), 0.6f) << c.name;  // no jumps: the arcs are where they should be
        previous = point;
      }
    }
  }
}

TEST(PathClears, TheOutlineMustKeepTheMarginFromEverySolid) {
  const std::vector<Vec3> past{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}};
  // A parked car beside the way: 2.6 m between centres leaves 0.7 m, more than 0.3, less than 0.8.
  const std::vector<Solid> beside{ParkedCar(2.6f, 2, kNorth)};
  EXPECT_TRUE(autopilot::PathClears(past, {0, 0, 0}, kNorth, kSedan, beside, 0.3f));
  EXPECT_FALSE(autopilot::PathClears(past, {0, 0, 0}, kNorth, kSedan, beside, 0.8f));
  // Turned across the way it blocks whatever the margin.
  const std::vector<Solid> across{Solid{{0, 0, 6}, kEast, 0.95f, 2.15f}};
  EXPECT_FALSE(autopilot::PathClears(past, {0, 0, 0}, kNorth, kSedan, across, 0));
}

// The car stops facing the way it came in, after `run` metres straight along the bay's axis.
void ExpectStraightInto(const LotPath& path, const Pose& stop, float run, const std::string& name) {
  ASSERT_FALSE(path.points.empty()) << name;
  EXPECT_LT(Distance(path.points.back(), stop.position), 1e-3f) << name;
  ASSERT_EQ(path.points.size(), path.speeds.size()) << name;
  for (const Vec3& point : path.points) {
    const Vec3 back = stop.position - point;
    const float behind = glm::dot(back, stop.heading);
    if (behind >= 0 && behind <= run) {
      EXPECT_LT(glm::length(back - stop.heading * behind), 0.05f) << name << ": off the axis " << behind << " m out";
    }
  }
}

TEST(PlanLotPath, ComesIntoTheBayAlongItsAxisClearOfTheRow) {
  // A bay of the row south of an aisle, nose first, its neighbours parked 2.6 m either side.
  const Pose stop{{-78.8f, 0, -6.15f}, kSouth};
  const std::vector<Solid> row{ParkedCar(-76.2f, -5.75f, kSouth), ParkedCar(-81.4f, -5.75f, kSouth)};
  const Pose car{{-40, 0, 1.5f}, kWest};  // in the aisle, heading for it
  const auto path = autopilot::PlanLotPath(car, stop, {6, 3}, kSedan, row, false, 0);
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->backOut.empty());
  ExpectStraightInto(*path, stop, 6, "row bay");
  EXPECT_TRUE(autopilot::PathClears(path->points, car.position, car.heading, kSedan, row, 0.3f));
}

TEST(PlanLotPath, MovesAlongARowOfParallelSpotsBetweenParkedCars) {
  // Parked alongside the kerb between two cars, for a spot further along the same row with
  // parked cars either side of it: out to one side and back in, no aisles needed.
  const auto spot = [](float x) { return ParkedCar(x, 4.5f, kWest); };
  const std::vector<Solid> row{spot(37), spot(50.6f), spot(57.4f), spot(71)};
  const Pose car{{63.2f, 0, 5.1f}, kWest};
  const Pose stop{{42.85f, 0, 4.5f}, kWest};
  autopilot::LotPathTuning tight;  // the tighter turns a driver takes between parked cars
  tight.radius = 4.7f;
  tight.margin = 0.2f;
  const auto path = autopilot::PlanLotPath(car, stop, {6, 3, 1.5f, 0.5f}, kSedan, row, true, 24, tight);
  ASSERT_TRUE(path.has_value());
  ExpectStraightInto(*path, stop, 0.5f, "along the row");
  const Vec3 start = path->backOut.empty() ? car.position : path->backOut.back();
  EXPECT_TRUE(autopilot::PathClears(path->points, start, car.heading, kSedan, row, tight.margin));
}

TEST(PlanLotPath, DrivesTheWholeConeLaneStraight) {
  // Two rows of cones 3.8 m apart from the aisle to the bay, as the level generator lays them.
  const Pose stop{{40, 0, 63.25f}, kNorth};
  std::vector<Solid> lane;
  for (int k = 0; k < 6; ++k) {
    lane.push_back(Cone(38.1f, 59 - k * 2.2f));
    lane.push_back(Cone(41.9f, 59 - k * 2.2f));
  }
  const float run = (63.25f - 48) + kSedan.halfLength + 1.5f;
  const auto path = autopilot::PlanLotPath({{10, 0, 30}, kNorth}, stop, {run, 6, 3}, kSedan, lane, false, 0);
  ASSERT_TRUE(path.has_value());
  ExpectStraightInto(*path, stop, run, "cone lane");
  EXPECT_TRUE(autopilot::PathClears(path->points, {10, 0, 30}, kNorth, kSedan, lane, 0.3f));
}

TEST(PlanLotPath, BacksOutOfABayItCannotDriveOutOfForward) {
  // Parked at the end of a cone lane facing a wall of cones: the only way on is back down the lane.
  const Pose car{{40, 0, 63.25f}, kNorth};
  std::vector<Solid> lane;
  for (int k = 0; k < 6; ++k) {
    lane.push_back(Cone(38.1f, 59 - k * 2.2f));
    lane.push_back(Cone(41.9f, 59 - k * 2.2f));
  }
  for (float x = 34; x <= 46; x += 1) lane.push_back(Cone(x, 67));
  for (float z = 59; z <= 67; z += 1) lane.push_back(Cone(38.1f, z)), lane.push_back(Cone(41.9f, z));
  const Pose next{{70, 0, 40}, kEast};
  const auto path = autopilot::PlanLotPath(car, next, {3}, kSedan, lane, true, 24);
  ASSERT_TRUE(path.has_value());
  ASSERT_FALSE(path->backOut.empty());
  EXPECT_LT(path->backOut.back().z, 48 - kSedan.halfLength) << "backed out of the whole lane";
  for (const Vec3& point : path->backOut) EXPECT_NEAR(point.x, 40, 1e-3f);
  // Not allowed to back out, there is no way at all.
  EXPECT_FALSE(autopilot::PlanLotPath(car, next, {3}, kSedan, lane, false, 24).has_value());
}

TEST(PlanLotPath, GoesRoundARowAlongTheAislesWhenNoTurnClearsIt) {
  // A wall of parked cars between the car and the bay; the aisle leads round its end.
  std::vector<Solid> wall;
  for (float x = -60; x <= 20; x += 2.6f) wall.push_back(ParkedCar(x, 0, kNorth));
  const Pose stop{{0, 0, 20}, kNorth};
  const Pose car{{0, 0, -20}, kNorth};
  const auto aisle = [](const Pose&, const Vec3&) {
    return std::vector<Vec3>{{0, 0, -12}, {30, 0, -12}, {30, 0, 8}, {10, 0, 8}, {-10, 0, 8}};
  };
  EXPECT_FALSE(autopilot::PlanLotPath(car, stop, {6}, kSedan, wall, false, 0).has_value());
  const auto path = autopilot::PlanLotPath(car, stop, {6}, kSedan, wall, false, 0, {}, aisle);
  ASSERT_TRUE(path.has_value());
  ExpectStraightInto(*path, stop, 6, "round the row");
}

}  // namespace
