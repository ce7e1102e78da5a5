#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/world/minimap_roads.h"
#include "gameplay/world/road_network.h"
#include "menus/menu_fixture.h"
#include "packs/minimap/minimap.h"
#include "packs/vehicles/input_controller.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

// The gameplay scene's minimap: the city's roads under the player's car with a nose dot for
// its heading, and the current objective only.
class MinimapSceneTest : public menus_testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    StartRuntime(false);
    Enter("GamePlay");
    Seconds(0.5f);
    ASSERT_TRUE(vehicles::InputController::instance);
    vehicles::InputController::instance->GetIn();
    Seconds(6);  // the get-in phases, then the city level begins
    // Day level 1 opens with the tutorial's tips; their task done, the first point is current.
    for (const char* ok : {"Canvas/Tutorial/Step1/OK", "Canvas/Tutorial/Step2/OK", "Canvas/Tutorial/Step3/OK"}) {
      ASSERT_TRUE(Click(ok)) << ok;
      Seconds(3.1f);
    }
  }
  // Icons on the map, by name, with their map offsets (the road layout is not an icon).
  static std::vector<std::string> ShownIcons() {
    std::vector<std::string> names;
    for (const engine::Transform* child : Object("Canvas/Minimap/Map")->transform().children()) {
      if (child->gameObject().activeSelf() && child->gameObject().name() != "Roads") {
        names.push_back(child->gameObject().name());
      }
    }
    return names;
  }
  static const minimap::MinimapView& View() {
    return *Object("Canvas/Minimap/Map")->GetComponent<minimap::MinimapView>();
  }
  // Map units per metre.
  static float Scale() { return View().mapRadius / View().worldRadius; }
  // The road pieces whose rectangle holds a map point.
  static int PiecesUnder(engine::Vec2 point) {
    int under = 0;
    for (const engine::Transform* piece : Object("Canvas/Minimap/Map/Roads")->transform().children()) {
      const auto* layout = piece->gameObject().GetComponent<engine::RectLayout>();
      const engine::Vec2 half = layout->size * 0.5f;
      if (std::abs(point.x - layout->position.x) <= half.x && std::abs(point.y - layout->position.y) <= half.y) {
        ++under;
      }
    }
    return under;
  }
  static engine::Vec2 IconAt(const std::string& name) {
    return Get<engine::RectLayout>("Canvas/Minimap/Map/" + name)->position;
  }
};

TEST_F(MinimapSceneTest, ShowsTheCarItsHeadingAndOnlyTheCurrentObjective) {
  const std::vector<std::string> icons = ShownIcons();
  ASSERT_EQ(icons.size(), 3u) << testing::PrintToString(icons);
  std::string car;
  for (const std::string& icon : icons) {
    if (icon != "Nose Icon" && icon != "Finish Icon") car = icon;
  }
  ASSERT_FALSE(car.empty()) << testing::PrintToString(icons);
  const auto* view = Object("Canvas/Minimap")->GetComponentInChildren<minimap::MinimapView>(true);
  ASSERT_NE(view, nullptr);
  const engine::Vec2 finish = view->ToMap(Object("Levels/Level1/Finish")->transform().position());
  EXPECT_NEAR(IconAt("Finish Icon").x, finish.x, 0.01f) << "level 1's flag";
  EXPECT_NEAR(IconAt("Finish Icon").y, finish.y, 0.01f);
  const engine::Vec2 heading = IconAt("Nose Icon") - IconAt(car);
  EXPECT_NEAR(glm::length(heading), 4 * Scale(), 0.01f) << "the nose sits ahead of the car";

  // The car turned to face east, 20 m further on: its icon and nose follow.
  engine::GameObject* body = Object(car.substr(0, car.size() - std::string(" Icon").size()));
  ASSERT_NE(body, nullptr) << car;
  const engine::Vec2 before = IconAt(car);
  body->transform().SetPositionAndRotation(body->transform().position() + engine::Vec3{20, 0, 0},
                                           engine::Quat(glm::radians(engine::Vec3{0, 90, 0})));
  Frames(2);
  EXPECT_NEAR(IconAt(car).x - before.x, 20 * Scale(), 0.2f);
  EXPECT_NEAR((IconAt("Nose Icon") - IconAt(car)).x, 4 * Scale(), 0.05f) << "the nose now points east";
}

TEST_F(MinimapSceneTest, TheCitysRoadsAreLaidOutOnceUnderTheIconsAndTheMapHoldsTheWholeCity) {
  engine::GameObject* map = Object("Canvas/Minimap/Map");
  ASSERT_EQ(map->transform().children().front()->gameObject().name(), "Roads") << "drawn first, under the icons";
  const auto* roads = Get<world::MinimapRoads>("Canvas/Minimap/Map/Roads");
  const world::RoadNetwork* city = Object("Environment/City")->GetComponent<world::RoadNetwork>();
  ASSERT_EQ(roads->builtFor(), city);
  const world::RoadMap& plan = city->roadMap();
  // Every road and every junction is a piece; the city has no lots.
  EXPECT_EQ(roads->pieces(), static_cast<int>(plan.roads.size() + plan.nodes.size()));

  // Each junction, even the outermost, is drawn where its icon would be, inside the square.
  for (const world::MapNode& node : plan.nodes) {
    const engine::Vec2 at = View().ToMap({node.at.x, 0, node.at.y});
    EXPECT_LT(std::max(std::abs(at.x), std::abs(at.y)), View().mapRadius) << node.id << " inside the map";
    EXPECT_GE(PiecesUnder(at), 1) << node.id;
  }
  // The middle of a block is off the road; the car, on the street, is on it.
  ASSERT_FALSE(plan.blocks.empty());
  const world::MapBlock& block = plan.blocks.front();
  const engine::Vec2 middle = (block.min + block.max) * 0.5f;
  EXPECT_EQ(PiecesUnder(View().ToMap({middle.x, 0, middle.y})), 0) << block.id;
  std::string car;
  for (const std::string& icon : ShownIcons()) {
    if (icon != "Nose Icon" && icon != "Finish Icon") car = icon;
  }
  EXPECT_GE(PiecesUnder(IconAt(car)), 1) << car << " drives on a drawn road";

  // Nothing is laid out again while the city stays.
  const engine::Ref<engine::GameObject> piece = &Object("Canvas/Minimap/Map/Roads")->transform().children().front()->gameObject();
  Seconds(1);
  EXPECT_TRUE(piece) << "the same pieces stay";
  EXPECT_EQ(roads->pieces(), static_cast<int>(plan.roads.size() + plan.nodes.size()));
}

}  // namespace
