// The shipped menu screens as laid out on a 1280x720 screen: what a player reads or presses is
// not hidden under a control or under the top banner's strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ui_draw_list.h"
#include "menus/menu_fixture.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Placed {
  std::string name;
  engine::UiRect rect;
};

// Every shown text, and every button with a layout of its own; a button's label goes with it.
void Collect(engine::GameObject& object, const std::string& path, bool inButton, std::vector<Placed>& texts,
             std::vector<Placed>& buttons) {
  if (!object.activeInHierarchy()) return;
  const engine::Vec2 screen{1280, 720};
  const bool laidOut = object.GetComponent<engine::RectLayout>() != nullptr;
  const bool button = object.GetComponent<engine::Button>() != nullptr;
  if (laidOut && button) buttons.push_back({path, engine::LayoutRect(object, screen)});
  // A text without a layout fills its parent's rectangle, and is checked over all of it.
  if (!button && !inButton && object.GetComponent<engine::Text>()) {
    texts.push_back({path, engine::LayoutRect(object, screen)});
  }
  for (engine::Transform* child : object.transform().children()) {
    Collect(child->gameObject(), path + "/" + child->gameObject().name(), inButton || button, texts, buttons);
  }
}

class MenuLayoutTest : public menus_testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    StartRuntime(false);
  }
};

TEST_F(MenuLayoutTest, NoTextIsUnderAControlOrTheTopBanner) {
  // Where the top banner goes: centred along the top edge, 468 by 50.
  const engine::UiRect banner{640 - 234, 0, 468, 50};
  for (const char* scene : {"MainMenu", "LevelSelection", "LevelSelectionNight", "CarSelection", "Showroom"}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    Frames(2);
    std::vector<Placed> texts;
    std::vector<Placed> buttons;
    for (engine::GameObject* root : engine::Runtime::Get().Roots()) {
      if (root->name() == "AdManager") continue;
      Collect(*root, root->name(), false, texts, buttons);
    }
    ASSERT_FALSE(texts.empty());
    for (const Placed& text : texts) {
      EXPECT_FALSE(Overlap(text.rect, banner)) << text.name << " is under the banner";
      for (const Placed& control : buttons) {
        EXPECT_FALSE(Overlap(text.rect, control.rect)) << text.name << " is under " << control.name;
      }
    }
    for (const Placed& control : buttons) {
      EXPECT_FALSE(Overlap(control.rect, banner)) << control.name << " is under the banner";
    }
  }
}

}  // namespace
