// The garage as a player sees it: the selected car stands between the arrows in its own
// paint, the arrows change which car stands there, and the turntable turns it; the showroom
// shows its car between its arrows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop/desktop_run.h"
#include "desktop/widget_layout.h"

namespace {

using desktop_test::DesktopRun;
using desktop_test::Pixels;
using engine::Vec3;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The stage between the arrows, as tall as two arrows: where the shown car stands.
struct Area {
  int x, y, w, h;
};

Area StageArea(const char* scene = "CarSelection") {
  const auto prev = desktop_test::WidgetOf(scene, "Canvas/PrevBtn", kWidth, kHeight).rect;
  const auto next = desktop_test::WidgetOf(scene, "Canvas/NextBtn", kWidth, kHeight).rect;
  const int left = static_cast<int>(prev.x + prev.width);
  const int top = static_cast<int>(next.y - next.height / 2);
  return {left, top, static_cast<int>(next.x) - left, static_cast<int>(next.height * 2)};
}

// The share of the area's pixels that pass `test`.
template <typename Test>
float Share(const Pixels& shot, Area a, Test test) {
  int hits = 0;
  for (int y = a.y; y < a.y + a.h; ++y) {
    for (int x = a.x; x < a.x + a.w; ++x) hits += test(shot.At(x, y)) ? 1 : 0;
  }
  return static_cast<float>(hits) / static_cast<float>(std::max(a.w * a.h, 1));
}

// The sedan's silver in the sun: brighter than the turntable and floor, and without a tint.
bool Silver(Vec3 c) { return std::min({c.r, c.g, c.b}) > 0.8f && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.1f; }
// The pickup's red, lit or in shade.
bool Red(Vec3 c) { return c.r - std::max(c.g, c.b) > 0.12f; }

class DesktopGarage : public ::testing::Test {
 protected:
  DesktopRun run_;
};

TEST_F(DesktopGarage, TheSelectedCarStandsBetweenTheArrowsInItsPaint) {
  const Area stage = StageArea();
  ASSERT_GT(stage.w, 50);
  struct Case {
    const char* what;
    const char* script;
    bool silver;  // else the pickup's red
  };
  const Case cases[] = {
      {"the first car, the sedan", "wait 0.8\n", true},
      {"next: the pickup", "wait 0.3\nclick Canvas/NextBtn\nwait 0.5\n", false},
      {"next, then previous: the sedan again", "wait 0.3\nclick Canvas/NextBtn\nwait 0.2\nclick Canvas/PrevBtn\nwait 0.3\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shot = run_.Run("CarSelection", c.script, 0.8);
    ASSERT_EQ(shot.status, 0) << shot.out;
    const float silver = Share(shot.shot, stage, Silver);
    const float red = Share(shot.shot, stage, Red);
    EXPECT_GT(c.silver ? silver : red, 0.04f) << "silver " << silver << ", red " << red;
    EXPECT_LT(c.silver ? red : silver, 0.005f) << "silver " << silver << ", red " << red;
  }
}

TEST_F(DesktopGarage, TheTurntableTurnsTheCarSlowly) {
  const Area stage = StageArea();
  const auto early = run_.Run("CarSelection", "wait 2\n", 0.5);
  const auto later = run_.Run("CarSelection", "wait 2\n", 1.5);
  ASSERT_EQ(early.status, 0) << early.out;
  ASSERT_EQ(later.status, 0) << later.out;
  int changed = 0;
  for (int y = stage.y; y < stage.y + stage.h; ++y) {
    for (int x = stage.x; x < stage.x + stage.w; ++x) {
      const Vec3 d = early.shot.At(x, y) - later.shot.At(x, y);
      changed += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 0.15f ? 1 : 0;
    }
  }
  // In a second the car turns by a fraction of a revolution: part of the stage changes, not all.
  const float share = static_cast<float>(changed) / static_cast<float>(stage.w * stage.h);
  EXPECT_GT(share, 0.02f);
  EXPECT_LT(share, 0.6f);
  // Still the sedan, still in view.
  EXPECT_GT(Share(later.shot, stage, Silver), 0.04f);
}

// The showroom's first car, the sedan, fills a good part of the space between the arrows, not
// a corner low down by the select button.
TEST_F(DesktopGarage, TheShowroomsCarStandsBetweenItsArrows) {
  const Area stage = StageArea("Showroom");
  ASSERT_GT(stage.w, 50);
  const auto shot = run_.Run("Showroom", "wait 1\n", 0.8);
  ASSERT_EQ(shot.status, 0) << shot.out;
  EXPECT_GT(Share(shot.shot, stage, Silver), 0.04f);
}

}  // namespace
