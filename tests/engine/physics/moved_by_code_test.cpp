// Transforms that game code changes between steps. The step skips colliders whose transforms
// are as it last saw them, so every way of moving one must still reach the simulation: the
// object itself, a parent, the collider's centre, with the other side held or asleep.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "physics_fixture.h"

namespace {

using engine::Vec3;
using physics_testing::PhysicsTest;

struct ParkingLot {
  engine::GameObject* lot = nullptr;   // parent of the zone, at (5, 0, 0)
  engine::GameObject* zone = nullptr;  // trigger at (10, 0, 0), 4 x 4
  engine::GameObject* car = nullptr;   // at the origin, outside the zone
};

struct MoveCase {
  std::string name;
  std::function<void(ParkingLot&)> bringTogether;
};
// Test output names the case, not its bytes.
inline void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

const MoveCase kMoves[] = {
    {"ZoneObject", [](ParkingLot& s) { s.zone->transform().set_localPosition({-5, 0, 0}); }},
    {"ZoneParent", [](ParkingLot& s) { s.lot->transform().set_position({-5, 0, 0}); }},
    {"ZoneParentTurned", [](ParkingLot& s) { s.lot->transform().set_eulerAngles({0, 180, 0}); }},
    {"ZoneCenter", [](ParkingLot& s) { s.zone->GetComponent<engine::BoxCollider>()->center = {-10, 0, 0}; }},
    {"CarObject", [](ParkingLot& s) { s.car->transform().set_position({10, 0, 0}); }},
};

class MovedByCodeTest : public PhysicsTest, public testing::WithParamInterface<std::tuple<MoveCase, bool>> {
 protected:
  ParkingLot Build(bool held) {
    ParkingLot scene;
    scene.lot = engine::CreateGameObject("Lot");
    scene.lot->transform().set_position({5, 0, 0});
    scene.zone = Box("Zone", {10, 0, 0}, {4, 2, 4}, true, false);
    scene.zone->transform().SetParent(&scene.lot->transform());
    scene.car = Box("Car", {0, 0, 0}, {2, 1, 2}, false, true);
    if (held) scene.car->GetComponent<engine::Rigidbody>()->set_isKinematic(true);
    return scene;
  }
};

TEST_P(MovedByCodeTest, TheTriggerSeesTheMoveOnTheNextStep) {
  const auto& [move, held] = GetParam();
  ParkingLot scene = Build(held);
  auto& zoneLog = Log(scene.zone);
  Steps(60);  // long enough for a resting dynamic car to fall asleep
  ASSERT_TRUE(zoneLog.events.empty());
  move.bringTogether(scene);
  Steps(1);
  EXPECT_EQ(zoneLog.Count("enter:Car"), 1);
  Steps(2);
  EXPECT_EQ(zoneLog.Count("stay:Car"), 2);
  EXPECT_EQ(zoneLog.Count("exit:Car"), 0);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedByCodeTest, testing::Combine(testing::ValuesIn(kMoves), testing::Bool()),
                         [](const testing::TestParamInfo<MovedByCodeTest::ParamType>& info) {
                           return std::get<0>(info.param).name + (std::get<1>(info.param) ? "_Held" : "_Asleep");
                         });

class HeldCarTest : public PhysicsTest {};

// A held car and a static zone never move in the simulation, so their overlap is worked out
// once; heights and teleports must still count.
TEST_F(HeldCarTest, LiftingOrTeleportingAHeldCarEndsItsContactAndBringingItBackStartsIt) {
  engine::GameObject* zone = Box("Zone", {0, 0, 0}, {4, 2, 4}, true, false);
  auto& zoneLog = Log(zone);
  engine::GameObject* car = Box("Car", {0, 0, 0}, {2, 1, 2}, false, true);
  auto* body = car->GetComponent<engine::Rigidbody>();
  body->set_isKinematic(true);
  Steps(3);
  ASSERT_EQ(zoneLog.Count("enter:Car"), 1);

  car->transform().set_position({0, 10, 0});
  Steps(2);
  EXPECT_EQ(zoneLog.Count("exit:Car"), 1);
  car->transform().set_position({0, 0, 0});
  Steps(2);
  EXPECT_EQ(zoneLog.Count("enter:Car"), 2);

  body->MovePosition({20, 0, 0});
  Steps(2);
  EXPECT_EQ(zoneLog.Count("exit:Car"), 2);
  body->MovePosition({1, 0, 0});
  Steps(2);
  EXPECT_EQ(zoneLog.Count("enter:Car"), 3);
  EXPECT_EQ(zoneLog.Count("stay:Car"), 4);  // two at first, then one after each return
}

// A body whose collider went first leaves through the destroy hook alone; the world must still
// go with it, or the next runtime's colliders land in a world nobody steps.
TEST_F(HeldCarTest, ABodyDestroyedAfterItsColliderLeavesNoWorldBehindForTheNextRuntime) {
  engine::GameObject* car = Box("Car", {0, 0, 0}, {2, 1, 2}, false, true);
  Steps(2);
  car->GetComponent<engine::BoxCollider>()->set_enabled(false);
  Steps(1);
  engine::Destroy(car);
  Steps(1);
  Restart();
  engine::GameObject* zone = Box("Zone", {0, 0, 0}, {4, 2, 4}, true, false);
  auto& zoneLog = Log(zone);
  Box("Car", {0, 0, 0}, {2, 1, 2}, false, true);
  Steps(2);
  EXPECT_EQ(zoneLog.Count("enter:Car"), 1);
  EXPECT_EQ(zoneLog.Count("stay:Car"), 1);
}

}  // namespace
