/*
 * Checks a showroom that places a copy of each vehicle at one spot and shows a single copy at a
 * time. Browsing moves selectedIndex with wrap-around and switches the visible copy; selecting
 * stores the index and starts loading the level selection. The tests compare selectedIndex with
 * the copy that is really visible. Most use the shipped scene, and the last one writes a room with
 * one vehicle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menus/menu_fixture.h"
#include "menus/selection_example.h"
#include "state/preference_keys.h"

namespace {

// There is no SetUp here because the tests start the runtime differently: the single-vehicle test
// has to write its project first.
class ShowroomTest : public menus_testing::MenuTest {
 protected:
  static SelectionExample& Showroom() { return *engine::FindObjectOfType<SelectionExample>(); }
  // Index of the one copy shown; -1 for none, and a failure when more than one is.
  static int ShownCopy() {
    int shown = -1;
    const auto& copies = Showroom()._spawnedVehicles;
    for (size_t i = 0; i < copies.size(); ++i) {
      if (!copies[i] || !copies[i]->activeInHierarchy()) continue;
      EXPECT_EQ(shown, -1) << "two copies shown";
      shown = static_cast<int>(i);
    }
    return shown;
  }
};

TEST_F(ShowroomTest, PlacesACopyOfEveryVehicleAtTheSpotAndShowsTheSelectedOne) {
  StartRuntime(false);
  Enter("Showroom");
  SelectionExample& room = Showroom();
  // The loop below indexes both lists with the same i, so a difference in size must stop the test
  // here.
  ASSERT_EQ(room._spawnedVehicles.size(), room.spawnableVehicles.size());
  ASSERT_GE(room._spawnedVehicles.size(), 3u);
  for (size_t i = 0; i < room._spawnedVehicles.size(); ++i) {
    const engine::Transform& copy = room._spawnedVehicles[i]->transform();
    // The showroom must hold copies; showing the template itself would fail here.
    EXPECT_NE(room._spawnedVehicles[i].get(), room.spawnableVehicles[i].get());
    EXPECT_EQ(copy.position(), room.spawnPosition->position());
    // A quaternion and its negative describe the same rotation, with a dot product of -1, so the
    // absolute value is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(copy.rotation(), room.spawnPosition->rotation())), 1.0f, 1e-5f);
  }
  EXPECT_EQ(ShownCopy(), room.selectedIndex);
}

TEST_F(ShowroomTest, BrowsingWrapsAroundAtBothEnds) {
  StartRuntime(false);
  Enter("Showroom");
  const int count = static_cast<int>(Showroom()._spawnedVehicles.size());
  struct Step {
    const char* button;
    int shown;
  };
  // Each step goes on from the one before, starting at index 0. With three vehicles the indexes
  // are 2, 0, 1, 0, which crosses the wrap in both directions.
  const std::vector<Step> steps = {{"Canvas/PrevBtn", count - 1}, {"Canvas/NextBtn", 0},
                                   {"Canvas/NextBtn", 1},         {"Canvas/PrevBtn", 0}};
  for (const Step& step : steps) {
    ASSERT_TRUE(Click(step.button));
    EXPECT_EQ(Showroom().selectedIndex, step.shown) << step.button;
    EXPECT_EQ(ShownCopy(), step.shown) << step.button;
  }
  // As many clicks as there are vehicles make one full round: with three, 1, 2 and back to 0.
  for (int i = 0; i < count; ++i) ASSERT_TRUE(Click("Canvas/NextBtn"));
  EXPECT_EQ(ShownCopy(), 0);
}

TEST_F(ShowroomTest, SelectingTheThirdStoresItsIndexAndLeavesForTheLevelSelection) {
  StartRuntime(false);
  pref_keys::SelectedIndex.Set(1);  // not read: the showroom starts at its own index
  Enter("Showroom");
  EXPECT_EQ(Showroom().selectedIndex, 0);
  ASSERT_TRUE(Click("Canvas/NextBtn"));
  ASSERT_TRUE(Click("Canvas/NextBtn"));
  ASSERT_TRUE(Click("Canvas/SelectBtn"));
  EXPECT_EQ(pref_keys::SelectedIndex.Get(), 2);
  // The pending load is checked before any frame runs, while the showroom still exists. Once the
  // scene has changed, Showroom() would have nothing to return.
  ASSERT_TRUE(Showroom().async);
  EXPECT_EQ(Showroom().async->sceneName(), "LevelSelection");
  Frames(30);
  EXPECT_EQ(ActiveScene(), "LevelSelection");
}

TEST_F(ShowroomTest, SingleVehicleKeepsShowingWhicheverWayYouBrowse) {
  // The template sits under an inactive parent. ShownCopy() needs an object active in its whole
  // hierarchy, so the copy must not stay under "Templates".
  WriteScene("Room", engine::Json::array({{{"name", "Room"},
                                           {"components", engine::Json::array({{{"type", "SelectionExample"},
                                                                                {"spawnableVehicles", {"Templates/Van"}},
                                                                                {"spawnPosition", "Spot"}}})}},
                                          {{"name", "Templates"},
                                           {"active", false},
                                           {"children", engine::Json::array({{{"name", "Van"}}})}},
                                          {{"name", "Spot"}, {"position", {1, 0, 2}}}}));
  WriteProject({"Room"});
  StartRuntime();
  Enter("Room");
  // This room has no buttons, so the methods are called directly. With one vehicle, both 0 + 1 and
  // 0 - 1 must wrap to 0.
  for (auto step : {&SelectionExample::NextVehicle, &SelectionExample::PreviousVehicle, &SelectionExample::PreviousVehicle}) {
    (Showroom().*step)();
    EXPECT_EQ(Showroom().selectedIndex, 0);
    EXPECT_EQ(ShownCopy(), 0);
  }
}

}  // namespace
