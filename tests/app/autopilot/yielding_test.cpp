// The autopilot's yielding: the speed it keeps for the traffic around it, on a straight
// two-way street driven along +z in the right-hand lane (x = 0; the oncoming lane is at
// x = -3.5, the next lane the same way at x = +3.5).
#include "autopilot/yielding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using autopilot::OtherCar;

constexpr float kCruise = 12;

const std::vector<engine::Vec3> kStraight = {{0, 0, 0}, {0, 0, 45}};

OtherCar Car(float x, float z, engine::Vec3 forward, float speed) { return {{x, 0, z}, forward, forward * speed}; }

const engine::Vec3 kAlong{0, 0, 1}, kOncoming{0, 0, -1}, kFromTheRight{-1, 0, 0};

struct YieldCase {
  const char* name;
  OtherCar other;
  float atLeast;  // the limit lies between these
  float atMost;
};

class YieldsTo : public testing::TestWithParam<YieldCase> {};

TEST_P(YieldsTo, KeepsASpeedFitForTheCar) {
  const YieldCase& c = GetParam();
  const float limit = autopilot::TrafficSpeedLimit(kStraight, {c.other}, kCruise);
  EXPECT_GE(limit, c.atLeast);
  EXPECT_LE(limit, c.atMost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YieldsTo,
    testing::Values(
        // Stopped in the lane: slow in time, and stand still a gap short of it.
        YieldCase{"StoppedFarAhead", Car(0, 22, kAlong, 0), 9, 11.5f},
        YieldCase{"StoppedClose", Car(0, 7, kAlong, 0), 0, 0},
        // Half in the lane is in the way too.
        YieldCase{"StandingHalfInTheLane", Car(1.6f, 7, kAlong, 0), 0, 0},
        // Driving on ahead: follow it, no need to stop.
        YieldCase{"LeavingAhead", Car(0, 10, kAlong, 9), 9, 11},
        // Cars keeping to lanes of their own are no reason to slow down.
        YieldCase{"Oncoming", Car(-3.5f, 12, kOncoming, 9), kCruise, kCruise},
        YieldCase{"OncomingALittleOffItsLine", Car(-2.9f, 8, kOncoming, 9), kCruise, kCruise},
        YieldCase{"NextLaneSameWay", Car(3.5f, 6, kAlong, 5), kCruise, kCruise},
        // About to cross the street ahead: stop short of where it crosses.
        YieldCase{"CrossingSoon", Car(12, 12, kFromTheRight, 8), 0, 7},
        // Following close behind, faster: braking for it would only get the car hit.
        YieldCase{"FollowingBehind", Car(0, -6, kAlong, 12), kCruise, kCruise},
        // Heading for the car's own side: it is past avoiding by stopping.
        YieldCase{"AboutToHitTheSide", Car(4, 0.5f, kFromTheRight, 8), kCruise, kCruise}),
    [](const testing::TestParamInfo<YieldCase>& info) { return std::string(info.param.name); });

TEST(AutopilotYielding, ACarWaitingAtACornerTheRouteTurnsPastIsNotInTheWay) {
  // The route turns right into a side street at z = 11; a car waits at the corner in the
  // side street's other lane, facing the junction.
  const std::vector<engine::Vec3> turning = {{0, 0, 0}, {0, 0, 6}, {2, 0, 9}, {5, 0, 11}, {30, 0, 11}};
  const OtherCar waiting = Car(9, 14.5f, kFromTheRight, 0);
  EXPECT_FLOAT_EQ(autopilot::TrafficSpeedLimit(turning, {waiting}, kCruise), kCruise);
  // A car standing in the lane the route turns into is waited for.
  const OtherCar blocking = Car(7.5f, 11, kFromTheRight, 0);
  EXPECT_LT(autopilot::TrafficSpeedLimit(turning, {blocking}, kCruise), 8);
}

TEST(AutopilotYielding, ThePathAheadRunsThroughTheAimAndIsCutToItsLength) {
  const std::vector<engine::Vec3> route = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}};
  const std::vector<engine::Vec3> path = autopilot::PathAhead({1, 0, 2}, {0, 0, 6}, route, 1, 30);
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path[0], engine::Vec3(1, 0, 2));
  EXPECT_EQ(path[1], engine::Vec3(0, 0, 6));
  EXPECT_EQ(path[2], engine::Vec3(0, 0, 20));
  // 4.1 + 14 metres so far: the last leg is cut to what is left of the 30.
  EXPECT_NEAR(path[3].x, 30 - 14 - glm::length(engine::Vec3(1, 0, -4)), 1e-3f);
  EXPECT_NEAR(path[3].z, 20, 1e-4f);
}

TEST(AutopilotYielding, OnlyACarCloseBehindInLineStopsTheCarBackingUp) {
  const engine::Vec3 at{0, 0, 0}, forward{0, 0, 1};
  EXPECT_TRUE(autopilot::TrafficBehind(at, forward, {Car(0, -7, kAlong, 0)}, 4));
  EXPECT_FALSE(autopilot::TrafficBehind(at, forward, {Car(3.5f, -7, kAlong, 0)}, 4));  // the next lane
  EXPECT_FALSE(autopilot::TrafficBehind(at, forward, {Car(0, 8, kAlong, 0)}, 4));      // ahead
  EXPECT_FALSE(autopilot::TrafficBehind(at, forward, {Car(0, -20, kAlong, 0)}, 4));    // far back
}

}  // namespace
