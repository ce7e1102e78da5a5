// A road network builds from the run's read of its map: reloading the scene reuses the read
// and its lane graph, and a map file that changes gives a new map and new lanes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gameplay/world/world_fixture.h"

namespace {

using testing_support::WorldTest;

class RoadNetworkTest : public WorldTest {};

TEST_F(RoadNetworkTest, ASceneReloadSharesTheReadMapAndLanesUntilTheFileChanges) {
  WriteTown(0, 1);
  StartTown();
  const world::RoadMap* map = &Network().roadMap();
  const world::LaneGraph* lanes = &Network().lanes();
  const size_t laneCount = lanes->laneEdges().size();
  ASSERT_GT(laneCount, 0u);

  ASSERT_TRUE(runtime().LoadSceneImmediately("Town"));
  Frames(1);
  EXPECT_EQ(&Network().roadMap(), map);
  EXPECT_EQ(&Network().lanes(), lanes);

  // The cross street widened to four lanes, in a new file renamed over the old one.
  std::string text = kTown;
  const std::string cross = R"({"id": "S-N", "from": "S", "to": "N")";
  ASSERT_NE(text.find(cross), std::string::npos);
  text.insert(text.find(cross) + cross.size(), R"(, "lanes": 4)");
  temp_.Write("assets/maps/town.json.new", text);
  std::filesystem::rename(temp_ / "assets/maps/town.json.new", temp_ / "assets/maps/town.json");
  ASSERT_TRUE(runtime().LoadSceneImmediately("Town"));
  Frames(1);
  EXPECT_EQ(Network().roadMap().roads.at(6).lanes, 4);
  EXPECT_GT(Network().lanes().laneEdges().size(), laneCount);
}

}  // namespace
