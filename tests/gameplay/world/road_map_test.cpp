/*
 * Feeds JSON maps to the road map parser and checks both the map that comes back and the list of
 * faults filled beside it. The parsing tests start from one valid document and append bad items,
 * so what is lost or reported can be put down to what was appended. The reading tests go through
 * map names and files instead, and follow one file through a series of changes. In both, a fault
 * does not stop the work: good items are kept and the caller learns of the rest from the list.
 */
#include "gameplay/world/road_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

using world::MapFault;
using world::ParseRoadMap;

// Two junctions joined by one road, a block beside it, a lot with one bay.
engine::Json SmallMap() {
  return engine::Json::parse(R"({
    "nodes": [{"id": "A", "at": [0, 0]}, {"id": "B", "at": [100, 0]}],
    "roads": [{"id": "A-B", "from": "A", "to": "B", "lanes": 2}],
    "crossings": [{"road": "A-B", "at": 0.5}],
    "blocks": [{"id": "North", "min": [10, 15], "max": [60, 40]}],
    "lots": [{"id": "Lot", "min": [0, -60], "max": [40, -20]}],
    "bays": [{"id": "B1", "lot": "Lot", "at": [10, -30], "heading": 0}],
    "props": [{"kind": "tree", "at": [5, 12]}]
  })");
}

TEST(RoadMapTest, ReadsEveryKindOfItem) {
  std::vector<MapFault> faults;
  const world::RoadMap map = ParseRoadMap(SmallMap(), "small.json", faults);
  EXPECT_TRUE(faults.empty());
  ASSERT_EQ(map.roads.size(), 1u);
  EXPECT_EQ(map.roads[0].lanes, 2);
  // The road runs along y = 0, so a half width of 7 paves y from -7 to 7. That is why {50, 5}
  // below counts as road while the block, which starts at y = 15, stays clear of it.
  EXPECT_FLOAT_EQ(map.RoadHalfWidth(map.roads[0]), 7.0f);
  // Node 0 is A, where just this road ends, so the junction is as wide as the road.
  EXPECT_FLOAT_EQ(map.JunctionHalfSize(0), 7.0f);
  EXPECT_EQ(map.crossings.size(), 1u);
  EXPECT_EQ(map.blocks.size(), 1u);
  EXPECT_EQ(map.bays.size(), 1u);
  EXPECT_EQ(map.props.size(), 1u);
  EXPECT_TRUE(map.OnPavement({50, 5}));    // on the road
  EXPECT_TRUE(map.OnPavement({20, -40}));  // in the lot
  EXPECT_FALSE(map.OnPavement({50, 25}));  // in the block
}

struct BadItem {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // Also picks the list that is counted after parsing. Names without a branch of their own there
  // are counted as crossings, so a new kind of item needs a branch too.
  const char* list;
  const char* item;  // JSON of the bad item, appended to the list
  // Compared in full: the list, the index in the JSON counted from zero, and the quoted id where
  // the item has one.
  const char* label;
  // A part of the message is enough here, so the rest of the wording may change.
  const char* problem;
};

class RoadMapFaultTest : public ::testing::TestWithParam<BadItem> {};

TEST_P(RoadMapFaultTest, IsReportedWithItsPlaceAndSkipped) {
  const BadItem& bad = GetParam();
  engine::Json document = SmallMap();
  // Taken before the bad item goes in. It is also the index the bad item gets, which is 1 in these
  // cases because each list starts with one item.
  const size_t before = document[bad.list].size();
  document[bad.list].push_back(engine::Json::parse(bad.item));
  std::vector<MapFault> faults;
  const world::RoadMap map = ParseRoadMap(document, "small.json", faults);
  // One mistake must give one message. The test stops here otherwise, since faults[0] is read
  // next.
  ASSERT_EQ(faults.size(), 1u) << bad.name;
  EXPECT_EQ(faults[0].item, bad.label);
  EXPECT_NE(faults[0].problem.find(bad.problem), std::string::npos) << faults[0].problem;
  EXPECT_NE(faults[0].problem.find("skipped"), std::string::npos);
  // The good items are all there; the bad one is not.
  const size_t kept = std::string(bad.list) == "roads"    ? map.roads.size()
                      : std::string(bad.list) == "blocks" ? map.blocks.size()
                      : std::string(bad.list) == "bays"   ? map.bays.size()
                      : std::string(bad.list) == "props"  ? map.props.size()
                                                          : map.crossings.size();
  EXPECT_EQ(kept, before);
}

// Some cases turn on their numbers. East starts at (50, 20) while North reaches (60, 40), so they
// share an area of 10 by 20. Bay B2 has its centre inside the lot, 1 short of the edge at x = 40,
// so it is the bay's extent that must fit and not just its centre.
INSTANTIATE_TEST_SUITE_P(
    Items, RoadMapFaultTest,
    ::testing::Values(
        BadItem{"UnknownNode", "roads", R"({"id": "B-C", "from": "B", "to": "C"})", "roads[1] \"B-C\"",
                "ends at unknown node \"C\""},
        BadItem{"SameNode", "roads", R"({"id": "A-A", "from": "A", "to": "A"})", "roads[1] \"A-A\"", "same node"},
        BadItem{"TooManyLanes", "roads", R"({"id": "A-B2", "from": "A", "to": "B", "lanes": 9})", "roads[1] \"A-B2\"",
                "\"lanes\" must be a whole number from 1 to 4"},
        BadItem{"OverlappingBlocks", "blocks", R"({"id": "East", "min": [50, 20], "max": [80, 50]})",
                "blocks[1] \"East\"", "overlaps block \"North\""},
        BadItem{"BayOffTheLot", "bays", R"({"id": "B2", "lot": "Lot", "at": [39, -30]})", "bays[1] \"B2\"",
                "lies off lot \"Lot\""},
        BadItem{"BayOfNoLot", "bays", R"({"id": "B3", "lot": "Yard", "at": [10, -30]})", "bays[1] \"B3\"",
                "unknown lot \"Yard\""},
        BadItem{"CrossingOffItsRoad", "crossings", R"({"road": "A-B", "at": 1.5})", "crossings[1]", "between 0 and 1"},
        BadItem{"UnknownProp", "props", R"({"kind": "fountain", "at": [1, 1]})", "props[1]",
                "unknown kind \"fountain\""},
        BadItem{"NotAnObject", "props", R"(42)", "props[1]", "expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoadMapTest, ARoadToASkippedNodeIsSkippedToo) {
  engine::Json document = SmallMap();
  document["nodes"].push_back(engine::Json::parse(R"({"id": "C"})"));  // no position
  document["roads"].push_back(engine::Json::parse(R"({"id": "B-C", "from": "B", "to": "C"})"));
  std::vector<MapFault> faults;
  const world::RoadMap map = ParseRoadMap(document, "small.json", faults);
  // The road names a node that is present in the JSON but was dropped, and must be treated like
  // one that names an unknown node. Nodes are reported before the roads that depend on them.
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0].item, "nodes[2] \"C\"");
  EXPECT_EQ(faults[1].item, "roads[1] \"B-C\"");
  EXPECT_EQ(map.roads.size(), 1u);
}

TEST(RoadMapTest, MapNamesCannotLeaveTheMapsFolder) {
  EXPECT_TRUE(world::IsPlainMapName("lot_north-2"));
  EXPECT_FALSE(world::IsPlainMapName("../scenes/GamePlay"));
  EXPECT_FALSE(world::IsPlainMapName(""));
  std::vector<MapFault> faults;
  // A refused name gives no map but still leaves a fault for the caller to report.
  EXPECT_FALSE(world::ReadRoadMap("../x", faults));
  ASSERT_EQ(faults.size(), 1u);
}

// Maps read are kept for the run, but a changed file is read again, and faults are reported at
// every read, not only the first.
TEST(RoadMapTest, AMapFileChangedDuringARunIsReadAgain) {
  testing_support::TempDir temp;
  // The assets folder is shared by the whole process, so it is put back at the end. The loop uses
  // EXPECT because a failed ASSERT would return before that.
  const std::string previous = engine::Paths::AssetsDir();
  engine::Paths::SetAssetsDir(temp / "assets");
  // Lane counts of one digit keep the texts equally long, so plan(2, false) and plan(3, false)
  // differ in content but not in size.
  const auto plan = [](int lanes, bool badRoad) {
    return std::string(R"({"nodes": [{"id": "A", "at": [0, 0]}, {"id": "B", "at": [100, 0]}], "roads": [)") +
           R"({"id": "A-B", "from": "A", "to": "B", "lanes": )" + std::to_string(lanes) + "}" +
           (badRoad ? R"(, {"id": "B-Z", "from": "B", "to": "Z"})" : "") + "]}";
  };
  struct Step {
    const char* name;
    std::string text;  // empty: no file
    bool replace;      // written beside and renamed over: a new file, maybe of the same size
    int lanes;         // of road A-B; 0: no map
    size_t faults;
  };
  // The order matters: each step starts from the file and the kept map that the step before it
  // left.
  const Step steps[] = {
      {"first read, one bad road", plan(2, true), false, 2, 1},
      {"unchanged: the fault again", plan(2, true), false, 2, 1},
      {"rewritten in place", plan(2, false), false, 2, 0},
      {"replaced, same size", plan(3, false), true, 3, 0},
      {"damaged", "{", false, 0, 1},
      {"still damaged", "{", false, 0, 1},
      {"gone", "", false, 0, 1},
      {"back", plan(4, false), false, 4, 0},
  };
  const std::string file = "assets/maps/town.json";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.text.empty()) {
      std::filesystem::remove(temp / file);
    } else {
      temp.Write(step.replace ? file + ".new" : file, step.text);
      // The rename puts a different file under the old name, so a reader that compared sizes alone
      // would go on giving two lanes here.
      if (step.replace) std::filesystem::rename(temp / (file + ".new"), temp / file);
    }
    std::vector<MapFault> faults;
    const std::optional<world::RoadMap> map = world::ReadRoadMap("town", faults);
    EXPECT_EQ(map ? map->roads.at(0).lanes : 0, step.lanes);
    EXPECT_EQ(faults.size(), step.faults);
  }
  engine::Paths::SetAssetsDir(previous);
}

}  // namespace
