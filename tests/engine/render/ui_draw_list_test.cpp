// The UI's layout on screen, which button a pointer lands on, and clicks through the pointer
// router: a press and a release on the same shown, interactable button, and nothing else.
#include <gtest/gtest.h>

#include "engine/core/scene_io.h"
#include "engine/render/ui_draw_list.h"
#include "engine/render/ui_pointer_router.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vec2;

// Anchor fractions are measured in the parent's rectangle with y up from its bottom, while screen
// positions run y down from the top. Ok's anchor y of 0.25 in the 300-unit panel, whose bottom is
// at 510 on a 1280 x 720 screen, puts its centre at 510 - 75 = 435.
engine::Json Layout(float ax, float ay, float w, float h, float x = 0, float y = 0) {
  return {{"type", "RectLayout"}, {"anchor", {ax, ay}}, {"position", {x, y}}, {"size", {w, h}}};
}
engine::Json Picture(float r, float g, float b) { return {{"type", "Image"}, {"color", {r, g, b, 1}}}; }

// A canvas with a button "Behind" under a panel and a "Corner" button beside it, on the panel
// an "Ok" button with a label, a switched-off "Off" button and a hidden "Gone" button, and a
// root "Ad" button drawn after the canvas.
class UiLayoutTest : public testing_support::EngineTest {
 protected:
  // The scene and project are written before the runtime starts and loads them. On a 1280 x 720
  // screen the layout gives Panel x 440 to 840 and y 210 to 510, Ok y 410 to 460, Off y 260 to
  // 310, and Corner x 14 to 114 and y 16 to 56. The pointer positions in the tests depend on these
  // numbers.
  void SetUp() override {
    using engine::Json;
    const Json clickable = {{"type", "Button"}};
    const Json off = {{"type", "Button"}, {"interactable", false}};
    WriteScene("Ui", Json::array({{{"name", "Canvas"},
                                   {"components", {Layout(0.5f, 0.5f, 1280, 720)}},
                                   {"children",
                                    {{{"name", "Behind"}, {"components", {Layout(0.5f, 0.5f, 100, 40), Picture(1, 0, 0), clickable}}},
                                     {{"name", "Corner"}, {"components", {Layout(0.05f, 0.95f, 100, 40), Picture(1, 0, 0), clickable}}},
                                     {{"name", "Panel"},
                                      {"components", {Layout(0.5f, 0.5f, 400, 300), Picture(0, 0, 0)}},
                                      {"children",
                                       {{{"name", "Ok"},
                                         {"components", {Layout(0.5f, 0.25f, 200, 50), Picture(0, 1, 0), clickable}},
                                         {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}, {"text", "OK"}}}}}}}},
                                        {{"name", "Off"}, {"components", {Layout(0.5f, 0.75f, 200, 50), Picture(0, 0, 1), off}}},
                                        {{"name", "Gone"},
                                         {"active", false},
                                         {"components", {Layout(0.1f, 0.1f, 50, 50), Picture(1, 1, 1), clickable}}}}}}}}},
                                  {{"name", "Ad"}, {"components", {Layout(0.95f, 0.95f, 100, 40), Picture(1, 1, 0), clickable}}}}));
    WriteProject({"Ui"});
    StartRuntime();
    ASSERT_TRUE(runtime().LoadSceneImmediately("Ui"));
    // Corner and Ad get no listener, so clicks_ cannot record them; a click case on either needs
    // its path added here. Gone is inactive at this point yet must be found, or the call would go
    // through null.
    for (const char* name : {"Canvas/Behind", "Canvas/Panel/Ok", "Canvas/Panel/Off", "Canvas/Panel/Gone"}) {
      button(name)->AddListener([this, name] { clicks_.push_back(name); });
    }
  }
  // Gives null for an unknown path or an object without a Button. ButtonAt also returns null for a
  // miss, so a misspelt path can compare equal to one.
  engine::Button* button(const std::string& path) {
    engine::GameObject* object = engine::scene_io::FindByPath(runtime(), path, true);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }
  // Builds a new list from the scene as it is now. A list kept in a variable is not rebuilt, so
  // tests call this again after hiding or altering something.
  engine::UiDrawList List(Vec2 screen, const engine::UiPointer& pointer = {}) {
    engine::UiDrawList list;
    engine::BuildUiDrawList(runtime(), screen, pointer, list);
    return list;
  }
  std::vector<std::string> clicks_;
};

TEST_F(UiLayoutTest, RectanglesScaleWithTheScreensHeightAndStayCentred) {
  struct Case {
    Vec2 screen;
    engine::UiRect ok;
  };
  // Ok: 200 x 50 units, centred 75 units below the screen's centre.
  const Case cases[] = {
      {{1280, 720}, {540, 410, 200, 50}},
      {{640, 360}, {270, 205, 100, 25}},
      {{1920, 1080}, {810, 615, 300, 75}},
      {{2560, 720}, {1180, 410, 200, 50}},  // wider than the reference: the canvas stays centred
      {{960, 720}, {405, 397.5f, 150, 37.5f}},  // narrower: scaled by the width, centred
  };
  // The scale is the smaller of width / 1280 and height / 720. At 960 x 720 that is 0.75: Ok's
  // centre lies at x 480 and y 360 + 75 * 0.75 = 416.25, and going back half of its 150 x 37.5
  // size gives (405, 397.5).
  engine::GameObject* ok = engine::scene_io::FindByPath(runtime(), "Canvas/Panel/Ok", true);
  for (const Case& c : cases) {
    const engine::UiRect r = engine::LayoutRect(*ok, c.screen);
    EXPECT_NEAR(r.x, c.ok.x, 0.01f) << c.screen.x;
    EXPECT_NEAR(r.y, c.ok.y, 0.01f) << c.screen.x;
    EXPECT_NEAR(r.width, c.ok.width, 0.01f) << c.screen.x;
    EXPECT_NEAR(r.height, c.ok.height, 0.01f) << c.screen.x;
  }
  // A control at the canvas's edge stays on screen, however narrow the screen.
  for (const Vec2 narrow : {Vec2{960, 720}, Vec2{720, 720}, Vec2{405, 720}}) {
    // Corner's left edge is 14 units in from the canvas's, so at a width of 405 it lands near 14 *
    // 405 / 1280 = 4.4 pixels.
    const engine::UiRect corner = engine::LayoutRect(*engine::scene_io::FindByPath(runtime(), "Canvas/Corner", true), narrow);
    EXPECT_GE(corner.x, 0) << narrow.x;
    EXPECT_LE(corner.x + corner.width, narrow.x) << narrow.x;
    EXPECT_GE(corner.y, 0) << narrow.x;
  }
}

TEST_F(UiLayoutTest, OnlyAPictureThatTurnsWithItsObjectCarriesItsAngle) {
  engine::GameObject* panel = engine::scene_io::FindByPath(runtime(), "Canvas/Panel", true);
  engine::GameObject* ok = engine::scene_io::FindByPath(runtime(), "Canvas/Panel/Ok", true);
  panel->transform().set_eulerAngles({0, 0, 30});
  ok->transform().set_localEulerAngles({0, 0, 40});
  // Rebuilds the list on each call, so a changed flag or angle shows up. -1000 means no picture
  // matched, a value none of the checks accepts.
  auto angleOf = [this](engine::GameObject* object) {
    // Looping over items of the returned list is valid because binding a reference to a data
    // member of a temporary keeps the whole list alive for the loop.
    for (const auto& item : List({1280, 720}).items) {
      if (item.kind == engine::UiItem::Kind::Image && item.color == object->GetComponent<engine::Image>()->color &&
          item.owner.get() == object->GetComponent<engine::Button>()) {
        return item.angle;
      }
    }
    return -1000.0f;
  };
  EXPECT_EQ(angleOf(ok), 0) << "an ordinary picture stays square to the screen";
  ok->GetComponent<engine::Image>()->turnsWithObject = true;
  EXPECT_NEAR(angleOf(ok), 70, 0.01f) << "its world rotation about Z, parents included";
  EXPECT_EQ(engine::LayoutRect(*ok, {1280, 720}).width, 200) << "the rectangle itself does not change";
  // A needle over a button leaves the button pressable: the square it turns in is mostly empty.
  panel->GetComponent<engine::Image>()->turnsWithObject = true;
  // (640, 360) lies in the gap between Ok and Off, so the panel is the only thing that could cover
  // Behind here.
  EXPECT_EQ(engine::ButtonAt(List({1280, 720}), {640, 360}), button("Canvas/Behind"));
}

TEST_F(UiLayoutTest, TheTopmostItemUnderThePointerDecides) {
  const engine::UiDrawList list = List({1280, 720});
  EXPECT_EQ(engine::ButtonAt(list, {640, 435}), button("Canvas/Panel/Ok"));
  EXPECT_EQ(engine::ButtonAt(list, {640, 285}), button("Canvas/Panel/Off"));  // shown, only not interactable
  EXPECT_EQ(engine::ButtonAt(list, {640, 360}), nullptr) << "the panel covers the button behind it";
  EXPECT_EQ(engine::ButtonAt(list, {10, 10}), nullptr);
  // (480, 480) is where Gone's centre would be: a tenth of the panel's 400 and 300 units in from
  // its left and bottom edges.
  EXPECT_EQ(engine::ButtonAt(list, {480, 480}), nullptr) << "a hidden button catches nothing";
  engine::scene_io::FindByPath(runtime(), "Canvas/Panel", true)->SetActive(false);
  EXPECT_EQ(engine::ButtonAt(List({1280, 720}), {640, 360}), button("Canvas/Behind"));
}

TEST_F(UiLayoutTest, AModalPanelHoldsOffThePointerEverywhereBelowIt) {
  const Vec2 corner{64, 36};
  const Vec2 ad{1216, 36};
  EXPECT_EQ(engine::ButtonAt(List({1280, 720}), corner), button("Canvas/Corner")) << "an ordinary panel covers only itself";
  engine::GameObject* panel = engine::scene_io::FindByPath(runtime(), "Canvas/Panel", true);
  panel->GetComponent<engine::Image>()->modal = true;
  // Three places in the drawing order are probed: Corner comes before the panel, Ok is the panel's
  // child, and Ad follows the whole canvas.
  const engine::UiDrawList list = List({1280, 720});
  EXPECT_EQ(engine::ButtonAt(list, corner), nullptr);
  EXPECT_EQ(engine::ButtonAt(list, {640, 435}), button("Canvas/Panel/Ok")) << "its own controls are over it";
  EXPECT_EQ(engine::ButtonAt(list, ad), button("Ad")) << "what is drawn after it stays pressable";
  // No hover on what it holds off, and a press and release there clicks nothing.
  engine::UiPointer pointer;
  pointer.over = true;
  pointer.position = corner;
  for (const engine::UiItem& item : List({1280, 720}, pointer).items) {
    if (item.owner.get() == button("Canvas/Corner")) {
      EXPECT_EQ(item.button, engine::ButtonState::Normal);
    }
  }
  panel->SetActive(false);
  EXPECT_EQ(engine::ButtonAt(List({1280, 720}), corner), button("Canvas/Corner")) << "hidden, it holds off nothing";
}

TEST_F(UiLayoutTest, ButtonsShowHoverPressedAndDisabled) {
  auto stateOf = [](const engine::UiDrawList& list, engine::Button* b) {
    for (const auto& item : list.items) {
      if (item.owner.get() == b && item.kind == engine::UiItem::Kind::Image) return item.button;
    }
    return engine::ButtonState::None;
  };
  engine::UiPointer pointer;
  pointer.position = {640, 435};
  pointer.over = true;
  EXPECT_EQ(stateOf(List({1280, 720}, pointer), button("Canvas/Panel/Ok")), engine::ButtonState::Hover);
  pointer.held = true;
  pointer.pressed = button("Canvas/Panel/Ok");
  EXPECT_EQ(stateOf(List({1280, 720}, pointer), button("Canvas/Panel/Ok")), engine::ButtonState::Pressed);
  EXPECT_EQ(stateOf(List({1280, 720}, pointer), button("Canvas/Panel/Off")), engine::ButtonState::Disabled);
  // The pointer is still held and Ok is still the pressed button; moving off it is enough to take
  // the pressed look away.
  pointer.position = {10, 10};
  EXPECT_EQ(stateOf(List({1280, 720}, pointer), button("Canvas/Panel/Ok")), engine::ButtonState::Normal);
}

TEST_F(UiLayoutTest, PointerClicksNeedPressAndReleaseOnOneInteractableButton) {
  using engine::PointerPhase;
  struct Case {
    const char* name;
    Vec2 down, up;
    int id;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"press and release on Ok", {640, 435}, {645, 430}, 0, {"Canvas/Panel/Ok"}},
      {"a finger on Ok", {640, 435}, {640, 435}, 3, {"Canvas/Panel/Ok"}},
      {"slid off Ok", {640, 435}, {10, 10}, 0, {}},
      {"slid onto Ok from the panel", {640, 360}, {640, 435}, 0, {}},
      {"on the switched-off button", {640, 285}, {640, 285}, 0, {}},
  };
  // One router serves all the cases in turn, so a press left over from one would disturb the next.
  // The size its callback gives must be the one the positions below were worked out for, 1280 x
  // 720.
  engine::UiPointerRouter router([] { return Vec2{1280, 720}; });
  for (const Case& c : cases) {
    clicks_.clear();
    router.OnPointer(runtime(), {c.id, PointerPhase::Down, c.down});
    router.OnPointer(runtime(), {c.id, PointerPhase::Move, c.up});
    router.OnPointer(runtime(), {c.id, PointerPhase::Up, c.up});
    EXPECT_EQ(clicks_, c.clicks) << c.name;
  }
  clicks_.clear();
  // Both events fall on Ok, where an Up in place of the Cancel would have clicked it.
  router.OnPointer(runtime(), {0, PointerPhase::Down, {640, 435}});
  router.OnPointer(runtime(), {0, PointerPhase::Cancel, {640, 435}});
  EXPECT_TRUE(clicks_.empty()) << "a cancelled touch clicks nothing";
}

}  // namespace
