#include "gameplay/world/lane_graph.h"

#include <gtest/gtest.h>

namespace {

// A T: West - Middle - East along x, and a dead end South of Middle; a separate island road.
world::RoadMap TeeMap() {
  std::vector<world::MapFault> faults;
  world::RoadMap map = world::ParseRoadMap(engine::Json::parse(R"({
    "nodes": [{"id": "W", "at": [-80, 0]}, {"id": "M", "at": [0, 0]}, {"id": "E", "at": [80, 0]},
              {"id": "S", "at": [0, -80]}, {"id": "I1", "at": [300, 0]}, {"id": "I2", "at": [400, 0]}],
    "roads": [{"id": "W-M", "from": "W", "to": "M"}, {"id": "M-E", "from": "M", "to": "E"},
              {"id": "M-S", "from": "M", "to": "S"}, {"id": "I1-I2", "from": "I1", "to": "I2"}]
  })"),
                                           "tee.json", faults);
  EXPECT_TRUE(faults.empty());
  return map;
}

TEST(LaneGraphTest, EachRoadGivesALanePerDirectionOnItsRightSide) {
  const world::LaneGraph graph = world::LaneGraph::Build(TeeMap());
  EXPECT_EQ(graph.laneEdges().size(), 8u);
  // Driving east on W-M keeps to the south side (right of +x is -z).
  const int east = graph.NearestEdge({-40, 0, -1.75f}, 1, {1, 0, 0});
  ASSERT_GE(east, 0);
  const world::LaneEdge& lane = graph.edges()[east];
  EXPECT_NEAR(lane.shape.front().z, -1.75f, 1e-4f);
  EXPECT_GT(lane.shape.back().x, lane.shape.front().x);
}

TEST(LaneGraphTest, RouteTurnsAtTheJunctionAndEndsAtTheTarget) {
  const world::LaneGraph graph = world::LaneGraph::Build(TeeMap());
  const world::LaneRoute route = graph.Route({-60, 0, -1.75f}, {-1.75f, 0, -60}, 15, {1, 0, 0});
  ASSERT_TRUE(route.found);
  EXPECT_NEAR(route.points.front().x, -60, 0.1f);
  EXPECT_NEAR(route.points.back().z, -60, 0.1f);
  // West to the junction, then a right turn south: about 60 + 60 metres.
  EXPECT_GT(route.length, 110);
  EXPECT_LT(route.length, 135);
  // A right turn never crosses to the north half.
  for (const engine::Vec3& p : route.points) EXPECT_LT(p.z, 0.5f);
}

TEST(LaneGraphTest, ADeadEndTurnsBackAndOtherIslandsAreOutOfReach) {
  const world::LaneGraph graph = world::LaneGraph::Build(TeeMap());
  // Heading south on M-S, the way back north goes round the dead end.
  const world::LaneRoute back = graph.Route({-1.75f, 0, -40}, {1.75f, 0, -30}, 15, {0, 0, -1});
  ASSERT_TRUE(back.found);
  EXPECT_GT(back.length, 70);
  EXPECT_FALSE(graph.Route({-60, 0, -1.75f}, {350, 0, -1.75f}).found);
  EXPECT_FALSE(graph.Route({-60, 0, -1.75f}, {0, 0, 200}).found);  // off every lane
  const int start = graph.NearestEdge({-60, 0, -1.75f}, 5);
  const int island = graph.NearestEdge({350, 0, -1.75f}, 5);
  EXPECT_FALSE(graph.Reaches(start, island));
  EXPECT_TRUE(graph.Reaches(start, graph.NearestEdge({40, 0, 1.75f}, 5)));
}

}  // namespace
