/*
 * Checks how an item in the level gets an icon on the minimap and how the icon shares the item's
 * life. LoadLevel writes a small level with or without a map, runs it for two frames and keeps the
 * item for the test. The last test skips the level and checks the conversion from world to map
 * positions by itself.
 */
#include <gtest/gtest.h>

#include "packs/minimap/minimap.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

using minimap::MinimapItem;
using minimap::MinimapView;

class MinimapTest : public testing_support::EngineTest {
 protected:
  // The types are registered before a level naming them is loaded. Starting the runtime is left to
  // the tests, as the level files must be written first.
  void SetUp() override { packs::RegisterMinimapTypes(); }

  void LoadLevel(bool withMap) {
    WriteProject({"Level"});
    engine::Json objects = engine::Json::parse(R"([
      {"name": "Player", "position": [10, 0, 10]},
      {"name": "Zone", "position": [10, 0, 30], "components": [
        {"type": "MinimapItem", "icon": "pin", "size": 12}],
       "children": [{"name": "Trigger"}]}
    ])");
    if (withMap) {
      // A radius of 50 world units on 100 canvas units makes two canvas units per world unit.
      objects.push_back(engine::Json::parse(R"(
        {"name": "Canvas", "children": [{"name": "Map", "components": [
          {"type": "MinimapView", "target": "Player", "worldRadius": 50, "mapRadius": 100}]}]})"));
    }
    WriteScene("Level", objects);
    StartRuntime();
    ASSERT_TRUE(runtime().LoadSceneImmediately("Level"));
    Frames(2);
    // Not owned: the item goes away with "Zone", so item_ must not be used after that object is
    // destroyed.
    item_ = engine::GameObject::Find("Zone")->GetComponent<MinimapItem>();
  }

  MinimapItem* item_ = nullptr;
};

TEST_F(MinimapTest, AnItemKeepsTheIconItCreatedOnTheMap) {
  LoadLevel(true);
  engine::GameObject* icon = item_->iconObject();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->transform().parent(), &engine::GameObject::Find("Canvas/Map")->transform());
  auto* image = icon->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite.name, "pin");
  // 20 units north of the player on a map of 50 units per 100 canvas units.
  EXPECT_EQ(icon->GetComponent<engine::RectLayout>()->position, (engine::Vec2{0, 40}));
  EXPECT_EQ(icon->GetComponent<engine::RectLayout>()->size, (engine::Vec2{12, 12}));
  Frames(3);
  EXPECT_EQ(item_->iconObject(), icon);  // the same icon, not a new one
}

TEST_F(MinimapTest, TheGameCanHideTheIconAndItStaysHidden) {
  LoadLevel(true);
  // Just the icon is switched off and the item stays active, so an item that reactivated its icon
  // every frame would fail here.
  item_->iconObject()->SetActive(false);
  Frames(5);
  EXPECT_FALSE(item_->iconObject()->activeSelf());
}

TEST_F(MinimapTest, TheIconFollowsTheItemsLife) {
  LoadLevel(true);
  engine::GameObject* icon = item_->iconObject();
  // No frame runs between the switch and the check: the icon follows at once.
  item_->gameObject().SetActive(false);
  EXPECT_FALSE(icon->activeSelf());
  item_->gameObject().SetActive(true);
  EXPECT_TRUE(icon->activeSelf());

  // The Ref turns false when its object is destroyed, while the raw icon pointer could no longer
  // be used.
  const engine::Ref<engine::GameObject> kept = icon;
  engine::Destroy(&item_->gameObject());
  Frames(1);
  EXPECT_FALSE(kept);
}

TEST_F(MinimapTest, WithoutAMapTheItemWarnsAndHasNoIcon) {
  LoadLevel(false);
  EXPECT_EQ(item_->iconObject(), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "MinimapItem on \"Zone\": no minimap"));
  Frames(3);  // and the level goes on
}

TEST_F(MinimapTest, FarPointsSitOnTheMapsEdge) {
  StartRuntime();
  auto* view = engine::CreateGameObject("Map")->AddComponent<MinimapView>();
  view->worldRadius = 50;
  view->mapRadius = 100;
  struct Case {
    engine::Vec3 world;
    engine::Vec2 expected;
  };
  // No target is set, so distances count from the origin. 25 * 2 gives 50, and the height 9 is
  // ignored. Beyond the radius the direction is kept and the length cut to 100: (300, 400) is 500
  // away, so it lands at (0.6, 0.8) * 100 = (60, 80). Cutting each axis alone would give (100,
  // 100).
  for (const Case& c : {Case{{25, 0, 0}, {50, 0}}, Case{{0, 9, -50}, {0, -100}},
                        Case{{0, 0, 400}, {0, 100}}, Case{{300, 0, 400}, {60, 80}}}) {
    const engine::Vec2 onMap = view->ToMap(c.world);
    EXPECT_NEAR(onMap.x, c.expected.x, 1e-3);
    EXPECT_NEAR(onMap.y, c.expected.y, 1e-3);
  }
}

}  // namespace
