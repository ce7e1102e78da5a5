#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/menu_fixture.h"
#include "packs/minimap/minimap.h"
#include "packs/vehicles/input_controller.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

// The gameplay scene's minimap: the player's car with a nose dot for its heading, and the
// current objective only.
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
  // Icons on the map, by name, with their map offsets.
  static std::vector<std::string> ShownIcons() {
    std::vector<std::string> names;
    for (const engine::Transform* child : Object("Canvas/Minimap/Map")->transform().children()) {
      if (child->gameObject().activeSelf()) names.push_back(child->gameObject().name());
    }
    return names;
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
  EXPECT_NEAR(glm::length(heading), 4, 0.01f) << "the nose sits ahead of the car";

  // The car turned to face east, 20 m further on: its icon and nose follow.
  engine::GameObject* body = Object(car.substr(0, car.size() - std::string(" Icon").size()));
  ASSERT_NE(body, nullptr) << car;
  const engine::Vec2 before = IconAt(car);
  body->transform().SetPositionAndRotation(body->transform().position() + engine::Vec3{20, 0, 0},
                                           engine::Quat(glm::radians(engine::Vec3{0, 90, 0})));
  Frames(2);
  EXPECT_NEAR(IconAt(car).x - before.x, 20, 0.5f);
  EXPECT_NEAR((IconAt("Nose Icon") - IconAt(car)).x, 4, 0.1f) << "the nose now points east";
}

}  // namespace
