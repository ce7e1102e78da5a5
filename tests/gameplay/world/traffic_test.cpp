/*
 * Runs a small town scene frame by frame and judges the traffic by where its cars are. Each test
 * writes the scene's files first and then calls StartTown, which loads them and runs one frame, so
 * changes to the files must come before that call. The longer tests take the cars' positions after
 * each frame and add up distances, closest approaches or shared junctions, at 60 frames to the
 * second. Seeds are fixed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/world/world_fixture.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/transform.h"

namespace {

using testing_support::WorldTest;

// Callers match entry i of one call with entry i of a later one, so this relies on Cars() keeping
// its order and length while the town runs.
std::vector<engine::Vec3> Positions() {
  std::vector<engine::Vec3> out;
  for (engine::GameObject* car : WorldTest::Traffic().Cars()) out.push_back(car->transform().position());
  return out;
}

class TrafficTest : public WorldTest {};

TEST_F(TrafficTest, TheTownIsBuiltOnceWithSolidBuildingsAndLanes) {
  WriteTown(0, 1, true);
  StartTown();
  world::RoadNetwork& town = Network();
  ASSERT_TRUE(town.built());
  // The town has seven roads with no lane count given, and each yields two edges.
  EXPECT_EQ(town.lanes().laneEdges().size(), 14u);
  const size_t meshes = town.gameObject().GetComponentsInChildren<engine::MeshRenderer>().size();
  const size_t solid = town.gameObject().GetComponentsInChildren<engine::Collider>().size();
  const size_t lights = town.gameObject().GetComponentsInChildren<engine::Light>().size();
  EXPECT_GT(meshes, 50u);
  EXPECT_EQ(solid, 2u);   // the West block and the street light
  EXPECT_EQ(lights, 1u);  // at night the street light is lit
  // The buildings are solid, the road is clear.
  Frames(3);  // colliders join the world at the next physics step
  engine::RaycastHit hit;
  // The ray starts over the cross street at x = 60 and runs west for 30 m, to x = 30. The block
  // spans x from 10 to 50 and z from 10 to 110, so the ray has to meet its east side.
  ASSERT_TRUE(engine::Physics::Raycast({60, 1, 52}, {-1, 0, 0}, 30, hit));
  EXPECT_TRUE(hit.collider->attachedRigidbody() == nullptr);
  EXPECT_NEAR(hit.point.x, 50, 3.5f);  // the block's east edge, less the plot inset
  EXPECT_TRUE(engine::Physics::OverlapCircle({60, 0, 60}, 1).empty());
}

TEST_F(TrafficTest, CarsKeepTheirLanesMoveOnAndShareNoJunction) {
  WriteTown(8, 3);
  StartTown();
  ASSERT_EQ(Traffic().CarCount(), 8);
  const world::RoadMap& map = Network().roadMap();
  const world::LaneGraph& lanes = Network().lanes();
  std::vector<engine::Vec3> start = Positions();
  std::vector<float> travelled(start.size(), 0);
  std::vector<engine::Vec3> last = start;
  int offLane = 0, samples = 0;
  // 3600 frames are one minute of driving.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Frames(1);
    const std::vector<engine::Vec3> now = Positions();
    for (size_t node = 0; node < map.nodes.size(); ++node) {
      const float half = map.JunctionHalfSize(static_cast<int>(node));
      int inside = 0;
      for (const engine::Vec3& p : now) {
        // Map positions are flat, so their y is the world's z. A junction is a square around its
        // node, and a car counts as inside by its centre alone.
        if (std::abs(p.x - map.nodes[node].at.x) < half && std::abs(p.z - map.nodes[node].at.y) < half) ++inside;
      }
      ASSERT_LE(inside, 1) << "two cars in junction " << map.nodes[node].id << " at frame " << frame;
    }
    for (size_t i = 0; i < now.size(); ++i) {
      // The steps are summed because a car that drives round the square may end near its start,
      // where the straight distance would look like standing still.
      travelled[i] += glm::length(now[i] - last[i]);
      if (frame % 30 == 0 && !map.OnPavement({now[i].x, now[i].z}, -0.01f)) ++offLane;
      if (frame % 30 == 0 && lanes.NearestEdge(now[i], 15) >= 0) {
        const int edge = lanes.NearestEdge(now[i], 15);
        // The car's height is left out, so the gap is measured on the ground.
        const float gap = glm::length(lanes.ClosestOnEdge(edge, now[i]) - engine::Vec3{now[i].x, 0, now[i].z});
        ++samples;
        // A car far from the nearest lane is counted only if it has left the pavement as well.
        if (gap > 1.5f && !map.OnPavement({now[i].x, now[i].z}, 0)) ++offLane;
      }
    }
    last = now;
  }
  EXPECT_EQ(offLane, 0);
  // Without this, a run in which no lane was ever found near a car would pass with nothing
  // checked.
  EXPECT_GT(samples, 0);
  // 150 m in a minute is an average of 2.5 m/s, which leaves room for waiting at junctions but not
  // for a car that is stuck.
  for (size_t i = 0; i < travelled.size(); ++i) EXPECT_GT(travelled[i], 150) << "car " << i << " hardly moved";
}

TEST_F(TrafficTest, TheSameSeedGivesTheSameTraffic) {
  // Dropping the engine makes each run start from a new one, so nothing of the earlier traffic can
  // reach the next.
  auto run = [this](int seed) {
    WriteTown(6, seed);
    engine_.reset();
    StartTown();
    Seconds(20);
    return Positions();
  };
  const std::vector<engine::Vec3> first = run(5);
  const std::vector<engine::Vec3> again = run(5);
  const std::vector<engine::Vec3> other = run(6);
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Compared exactly, without a tolerance: the same seed must repeat the run to the last bit.
    EXPECT_EQ(first[i].x, again[i].x);
    EXPECT_EQ(first[i].z, again[i].z);
  }
  bool differs = false;
  // One car more than 1 m away is enough, and only cars present in both runs are compared.
  for (size_t i = 0; i < std::min(first.size(), other.size()); ++i) differs |= glm::length(first[i] - other[i]) > 1;
  EXPECT_TRUE(differs);
}

TEST_F(TrafficTest, ALaneWithConesOnItIsClosedToTraffic) {
  // Cones down the middle of the cross street's northbound lane (x = 61.75), as a level puts
  // them: cars sent down it would run into them and block the lane for good.
  engine::Json extra = engine::Json::array();
  std::vector<engine::Vec3> cones;
  for (int i = 0; i < 4; ++i) {
    // The cones stand at z = 45, 55, 65 and 75, well inside the 120 m street.
    cones.push_back({61.75f, 0, 45.0f + 10 * i});
    extra.push_back({{"name", "Cone" + std::to_string(i + 1)},
                     {"position", {cones.back().x, 0, cones.back().z}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {0.6, 1, 0.6}}, {"center", {0, 0.5, 0}}}}}});
  }
  WriteTown(8, 3, false, extra);
  StartTown();
  ASSERT_EQ(Traffic().CarCount(), 8);
  std::vector<engine::Vec3> last = Positions();
  std::vector<float> travelled(last.size(), 0);
  float closest = 1e9f;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Frames(1);
    const std::vector<engine::Vec3> now = Positions();
    for (size_t i = 0; i < now.size(); ++i) {
      travelled[i] += glm::length(now[i] - last[i]);
      for (const engine::Vec3& cone : cones) closest = std::min(closest, glm::length(now[i] - cone));
    }
    last = now;
  }
  // The opposite lane mirrors this one about x = 60, so it lies at 58.25, 3.5 m from the cones.
  // Cars there pass the 3 m limit, while one driving along the closed lane would break it.
  EXPECT_GT(closest, 3.0f);  // no car drove the lane with the cones
  for (size_t i = 0; i < travelled.size(); ++i) EXPECT_GT(travelled[i], 150) << "car " << i << " hardly moved";
}

TEST_F(TrafficTest, NoCarTurnsIntoAJunctionThePlayersCarIsAboutToReach) {
  // A stand-in for the player's car drives up the cross street at 12 m/s, again and again,
  // through the junction at its north end (N, at 60,120); traffic must wait for it there.
  engine::Json extra = engine::Json::array();
  extra.push_back({{"name", "PlayersCar"}, {"tag", "Vehicle"}, {"position", {61.75, 0, 40}}});
  WriteTown(8, 3, false, extra);
  StartTown();
  engine::GameObject* player = engine::GameObject::Find("PlayersCar");
  ASSERT_NE(player, nullptr);
  const world::RoadMap& map = Network().roadMap();
  int north = -1;
  for (size_t n = 0; n < map.nodes.size(); ++n) {
    if (map.nodes[n].id == "N") north = static_cast<int>(n);
  }
  ASSERT_GE(north, 0);
  const float half = map.JunctionHalfSize(north);
  const auto inside = [&](const engine::Vec3& p) {
    return std::abs(p.x - map.nodes[north].at.x) < half && std::abs(p.z - map.nodes[north].at.y) < half;
  };
  int passes = 0, shared = 0;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    // 12 m/s at 60 frames a second is 0.2 m a frame. The object has no components to move it, so
    // the test places it before each frame runs.
    engine::Vec3 at = player->transform().position() + engine::Vec3{0, 0, 12.0f / 60};
    if (at.z > 150) {
      at.z = 40;  // round again
      ++passes;
    }
    player->transform().set_position(at);
    Frames(1);
    if (!inside(player->transform().position())) continue;
    // Counts cars as well as frames: two cars inside during one frame add two.
    for (const engine::Vec3& car : Positions()) shared += inside(car) ? 1 : 0;
  }
  // A lap from z = 40 to 150 is 110 m and the two minutes cover 1440 m, so about 13 passes are
  // expected. Fewer than ten would mean the junction was hardly tried.
  EXPECT_GE(passes, 10);
  EXPECT_EQ(shared, 0) << "frames a traffic car was in the junction with the player's car";
}

TEST_F(TrafficTest, ATemplateWithoutADriverIsReportedAndGivesNoTraffic) {
  WriteTown(4, 1);
  // Must follow WriteTown, which writes the game's own car under the same name and would replace
  // this one.
  WritePrefab("TrafficCar", engine::Json::parse(R"({"name": "TrafficCar", "components": [{"type": "Rigidbody"}]})"));
  StartTown();
  EXPECT_EQ(Traffic().CarCount(), 0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "gives no car with an AIVehicle"));
}

}  // namespace
