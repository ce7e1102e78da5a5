#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "vehicle_fixture.h"

namespace {

using vehicle_testing::VehicleTest;
using vehicles::AIVehicle;
using vehicles::VehicleStatus;

struct CrashLog : engine::Behaviour {
  int hits = 0;
  void OnCollisionEnter(const engine::Collision&) override { ++hits; }
};

class TrafficAiTest : public VehicleTest {
 protected:
  // A 60 m square loop, driven clockwise seen from above: +z, +x, -z, -x.
  std::vector<engine::Ref<engine::Transform>> Loop() {
    std::vector<engine::Ref<engine::Transform>> route;
    const engine::Vec3 corners[] = {{0, 0, 60}, {60, 0, 60}, {60, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* point = engine::CreateGameObject("Waypoint" + std::to_string(i));
      point->transform().set_position(corners[i]);
      route.push_back(&point->transform());
    }
    return route;
  }
};

TEST_F(TrafficAiTest, FollowsItsWaypointLoopAtASteadySpeed) {
  engine::GameObject* car = Car("Traffic", {0, 0, 0}, 0, VehicleStatus::AI);
  auto* ai = car->GetComponent<AIVehicle>();
  ai->waypoints = Loop();
  std::set<int> visited;
  float topSpeed = 0;
  for (int step = 0; step < 2500; ++step) {
    Steps(1);
    visited.insert(ai->currentWaypoint);
    topSpeed = std::max(topSpeed, Speed(car));
    const engine::Vec3 p = car->transform().position();
    // Stays near the square's edges.
    ASSERT_GT(p.x, -8) << "step " << step;
    ASSERT_LT(p.x, 68) << "step " << step;
    ASSERT_GT(p.z, -8) << "step " << step;
    ASSERT_LT(p.z, 68) << "step " << step;
  }
  EXPECT_EQ(visited.size(), 4u);
  EXPECT_LE(topSpeed, ai->cruiseSpeed + 0.5f);
  EXPECT_GT(topSpeed, ai->cruiseSpeed - 0.5f);
}

// The car drives the loop's live points: one destroyed, or one swapped for another in place,
// and it heads for what now stands at its index.
class LoopChanges : public TrafficAiTest, public testing::WithParamInterface<bool> {};

TEST_P(LoopChanges, SteerForThePointNowAtTheIndex) {
  engine::GameObject* car = Car("Traffic", {0, 0, 0}, 0, VehicleStatus::AI);
  auto* ai = car->GetComponent<AIVehicle>();
  ai->waypoints = Loop();
  Steps(10);  // on its way up +z to the first corner
  ASSERT_EQ(ai->currentWaypoint, 0);
  if (GetParam()) {
    engine::Destroy(&ai->waypoints[0]->gameObject());
  } else {
    ai->waypoints[0] = ai->waypoints[1];
  }
  Steps(250);
  // Toward (60, 0, 60), not up the z axis to (0, 0, 60).
  const engine::Vec3 p = car->transform().position();
  EXPECT_GT(p.x, 10) << p.x << ", " << p.z;
  EXPECT_LT(p.z, 50) << p.x << ", " << p.z;
}

INSTANTIATE_TEST_SUITE_P(Changes, LoopChanges, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Destroyed" : "Replaced");
                         });

// A car stopped in the lane, or standing half in it: the traffic stops short and waits.
class StopsBehindABlockedCar : public TrafficAiTest, public testing::WithParamInterface<float> {};

TEST_P(StopsBehindABlockedCar, WithoutHittingIt) {
  const float aside = GetParam();  // the blocked car's offset from the lane's line
  engine::GameObject* blocked = Car("Blocked", {aside, 0, 30}, 0, VehicleStatus::EmptyOff);
  auto& crashes = *blocked->AddComponent<CrashLog>();
  engine::GameObject* car = Car("Traffic", {0, 0, 0}, 0, VehicleStatus::AI);
  car->GetComponent<AIVehicle>()->waypoints = Loop();
  StepSeconds(15);
  EXPECT_NEAR(Speed(car), 0, 0.05f);
  const float gap = blocked->transform().position().z - car->transform().position().z;
  EXPECT_GT(gap, 4.5f);   // bumper to bumper more than nothing: bodies are 4.5 m long
  EXPECT_LT(gap, 12.0f);  // but it did come close
  EXPECT_EQ(crashes.hits, 0);
  // Cleared road: it drives on.
  engine::Destroy(blocked);
  StepSeconds(4);
  EXPECT_GT(Speed(car), 5);
}

// Both bodies are 2 m wide: 1.3 m aside, the blocked car is out of the middle ray's way but
// still 0.7 m into the other's path.
INSTANTIATE_TEST_SUITE_P(Offsets, StopsBehindABlockedCar, testing::Values(0.0f, 1.3f, -1.3f),
                         [](const testing::TestParamInfo<float>& info) {
                           return info.param == 0 ? std::string("InLine")
                                                  : info.param > 0 ? std::string("HalfOutRight") : std::string("HalfOutLeft");
                         });

// The ray runs every third step; between rays the driver goes by the last reading less the
// distance it drove since. Whatever the speed and however late the obstacle shows up, it
// must still stop short of it.
struct BrakeCase {
  const char* name;
  float cruiseSpeed;
  float obstacleAhead;  // centre to centre, along the road
  float appearsAfter;   // seconds of driving before it is there (0: from the start)
};

class TrafficBrakesInTime : public TrafficAiTest, public testing::WithParamInterface<BrakeCase> {};

TEST_P(TrafficBrakesInTime, StopsShortOfTheObstacle) {
  const BrakeCase& c = GetParam();
  engine::GameObject* car = Car("Traffic", {0, 0, 0}, 0, VehicleStatus::AI);
  auto* ai = car->GetComponent<AIVehicle>();
  ai->waypoints = Loop();
  ai->cruiseSpeed = c.cruiseSpeed;
  auto& crashes = *car->AddComponent<CrashLog>();
  StepSeconds(c.appearsAfter);
  const float carZ = car->transform().position().z;
  engine::GameObject* blocked = Car("Blocked", {0, 0, carZ + c.obstacleAhead}, 0, VehicleStatus::EmptyOff);
  float closest = c.obstacleAhead;
  for (int step = 0; step < 750; ++step) {
    Steps(1);
    closest = std::min(closest, blocked->transform().position().z - car->transform().position().z);
  }
  EXPECT_NEAR(Speed(car), 0, 0.05f);
  EXPECT_GT(closest, 4.5f);  // bodies are 4.5 m long: still a gap between the bumpers
  EXPECT_EQ(crashes.hits, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrafficBrakesInTime,
                         testing::Values(BrakeCase{"SlowClose", 6, 12, 0}, BrakeCase{"TownSpeed", 8, 30, 0},
                                         BrakeCase{"FastFar", 12, 40, 0}, BrakeCase{"AppearsAtTheSensorEdge", 8, 14, 3},
                                         BrakeCase{"AppearsWellInsideTheSensor", 6, 11, 3},
                                         BrakeCase{"CutsInClose", 8, 9, 3},
                                         BrakeCase{"CutsInCloseAStepLater", 8, 9, 3.02f},
                                         BrakeCase{"CutsInCloseTwoStepsLater", 8, 9, 3.04f}),
                         [](const testing::TestParamInfo<BrakeCase>& info) { return std::string(info.param.name); });

TEST_F(TrafficAiTest, EmptyCarsHoldStill) {
  for (VehicleStatus status : {VehicleStatus::EmptyOff, VehicleStatus::EmptyOn}) {
    engine::GameObject* car = Car("Parked", {0, 0, 0}, 0, status);
    auto& control = Control(car);
    control.SetInput(1, 0, 0, false);
    StepSeconds(1);
    EXPECT_NEAR(car->transform().position().z, 0, 1e-3f) << static_cast<int>(status);
    engine::Destroy(car);
    Steps(1);
  }
}

}  // namespace
