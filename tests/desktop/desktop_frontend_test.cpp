// The window as a player sees it, checked against facts rather than stored pictures: the
// menus' buttons in their colours with readable labels, day and night frames, a click on PLAY
// and the throttle key, all through the window's own event queue.
#include <gtest/gtest.h>

#include <sstream>

#include "desktop/desktop_run.h"
#include "desktop/widget_layout.h"
#include "engine/desktop/sdl_backend.h"
#include "engine/core/scene_io.h"
#include "engine/render/ui_draw_list.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "runner/session.h"
#include "support/engine_fixture.h"

namespace {

using desktop_test::DesktopRun;
using desktop_test::Luminance;
using desktop_test::Pixels;
using engine::Vec2;
using engine::Vec3;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
const Vec3 kDaySky{0.53f, 0.74f, 0.93f};

using desktop_test::Widget;
Widget WidgetOf(const std::string& scene, const std::string& path) {
  return desktop_test::WidgetOf(scene, path, kWidth, kHeight);
}

bool Near(Vec3 a, Vec3 b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// The button's own colour away from its rounded corners and its label, and light label pixels
// in its middle.
void ExpectButton(const Pixels& shot, const Widget& button, const std::string& name) {
  const auto& r = button.rect;
  const int x = static_cast<int>(r.x + r.width * 0.08f);
  const int y = static_cast<int>(r.y + r.height * 0.5f);
  EXPECT_TRUE(Near(shot.At(x, y), Rgb(button.color), 0.04f))
      << name << " at " << x << "," << y << " is " << shot.At(x, y).r << " " << shot.At(x, y).g << " "
      << shot.At(x, y).b;
  const float light = shot.ShareBrighterThan(static_cast<int>(r.x + r.width * 0.3f), static_cast<int>(r.y + r.height * 0.25f),
                                             static_cast<int>(r.width * 0.4f), static_cast<int>(r.height * 0.5f), 0.75f);
  EXPECT_GT(light, 0.03f) << name << " shows no light label pixels";
}

// The player gets in with E; day level 1 then opens with three tips, each closed by its OK
// button (all at one place), and the car stands in the middle of the view.
std::string GettingInScript() {
  std::ostringstream script;
  script << "wait 0.3\nkey e down\nframes 2\nkey e up\nwait 3.5\n";
  for (int tip = 0; tip < 3; ++tip) script << "tap " << kWidth / 2 << " " << kHeight * 64 / 100 << "\nframes 2\n";
  script << "wait 0.3\n";
  return script.str();
}

std::vector<engine::Json> Dumps(const std::string& out) {
  std::vector<engine::Json> dumps;
  size_t at = 0;
  while ((at = out.find("\n{\n", at)) != std::string::npos) {
    const size_t end = out.find("\n}\n", at);
    if (end == std::string::npos) break;
    dumps.push_back(engine::Json::parse(out.substr(at + 1, end - at + 2), nullptr, false));
    at = end;
  }
  return dumps;
}

// The player's car is the spawned vehicle at the scene root; traffic, passengers and props
// live under the level.
Vec3 CarPosition(const engine::Json& bodies) {
  for (const auto& body : bodies["bodies"]) {
    const std::string object = body["object"].get<std::string>();
    if (object.find('/') != std::string::npos || object == "Player") continue;
    const auto& p = body["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  }
  return {0, 0, 0};
}

class DesktopFrontEnd : public ::testing::Test {
 protected:
  DesktopRun run_;
};

TEST_F(DesktopFrontEnd, MainMenuShowsPlayInItsColourWithItsLabel) {
  const auto result = run_.Run("MainMenu", "wait 0.5\n", 0.3);
  ASSERT_EQ(result.status, 0) << result.out;
  ASSERT_EQ(result.shot.width, kWidth);
  ASSERT_EQ(result.shot.height, kHeight);
  ExpectButton(result.shot, WidgetOf("MainMenu", "Canvas/Buttons/PlayBtn"), "PLAY");
  ExpectButton(result.shot, WidgetOf("MainMenu", "Canvas/Buttons/NightBtn"), "NIGHT");
}

TEST_F(DesktopFrontEnd, DayLevelSelectionShowsLevelOneOpenAndLevelTwoLocked) {
  const auto result = run_.Run("LevelSelection", "wait 0.5\n", 0.3);
  ASSERT_EQ(result.status, 0) << result.out;
  const Widget one = WidgetOf("LevelSelection", "Canvas/Panels/DayCity/1");
  ExpectButton(result.shot, one, "level 1");
  // Level 2's lock darkens its button on a fresh save.
  const Widget two = WidgetOf("LevelSelection", "Canvas/Panels/DayCity/2");
  const Vec3 shown = result.shot.At(static_cast<int>(two.rect.x + 3), static_cast<int>(two.rect.y + two.rect.height / 2));
  EXPECT_LT(Luminance(shown), Luminance(Rgb(two.color)) * 0.7f);
  // The word "locked" sits under the level number (26 units high, in the middle), not over it.
  const Widget word = WidgetOf("LevelSelection", "Canvas/Panels/DayCity/2/Lock/Label");
  const float numberBottom = two.rect.y + two.rect.height / 2 + 26.0f * kHeight / 720 / 2;
  EXPECT_GE(word.rect.y, numberBottom);
  EXPECT_LE(word.rect.y + word.rect.height, two.rect.y + two.rect.height + 0.5f);
}

TEST_F(DesktopFrontEnd, DayHasSkyAboveAndRoadBelowTheCarNightIsDarkWithHeadlightsOnTheRoad) {
  const auto day = run_.Run("GamePlay", GettingInScript(), 4.2);
  ASSERT_EQ(day.status, 0) << day.out;
  const auto night = run_.Run("GamePlayNight", GettingInScript(), 4.2);
  ASSERT_EQ(night.status, 0) << night.out;
  const Pixels& d = day.shot;
  const Pixels& n = night.shot;
  ASSERT_FALSE(d.empty());
  ASSERT_FALSE(n.empty());

  // Sky along the top, between the buildings and around the timer.
  int sky = 0;
  for (int x = 0; x < kWidth; ++x) sky += Near(d.At(x, 3), kDaySky, 0.06f) ? 1 : 0;
  EXPECT_GT(sky, kWidth / 20) << "no sky colour along the top";
  // The car sits in the lower middle; below it, the road: grey, neither grass nor sky.
  const Vec3 road = d.Mean(kWidth * 58 / 100, kHeight * 90 / 100, kWidth / 20, kHeight / 20);
  EXPECT_LT(std::abs(road.r - road.g), 0.05f);
  EXPECT_LT(std::abs(road.g - road.b), 0.06f);
  EXPECT_GT(Luminance(road), 0.05f);
  EXPECT_LT(Luminance(road), 0.45f);

  const float dayMean = Luminance(d.Mean(0, 0, kWidth, kHeight));
  const float nightMean = Luminance(n.Mean(0, 0, kWidth, kHeight));
  EXPECT_LT(nightMean, dayMean * 0.75f);
  // The road ahead of the car is lit by its headlamps, the road beside it is not.
  const float ahead = Luminance(n.Mean(kWidth * 44 / 100, kHeight * 37 / 100, kWidth * 12 / 100, kHeight * 5 / 100));
  const float beside = Luminance(n.Mean(kWidth * 30 / 100, kHeight * 60 / 100, kWidth * 8 / 100, kHeight * 10 / 100));
  EXPECT_GT(ahead, beside * 1.8f) << "ahead " << ahead << ", beside " << beside;
}

TEST_F(DesktopFrontEnd, AClickOnPlayLeadsToTheNextScene) {
  const Widget play = WidgetOf("MainMenu", "Canvas/Buttons/PlayBtn");
  std::ostringstream script;
  script << "wait 0.3\ntap " << play.rect.x + play.rect.width / 2 << " " << play.rect.y + play.rect.height / 2
         << "\nwait 4.5\ndump\nquit\n";
  const auto result = run_.Run("MainMenu", script.str(), -1);
  ASSERT_EQ(result.status, 0) << result.out;
  const auto dumps = Dumps(result.out);
  ASSERT_EQ(dumps.size(), 1u) << result.out;
  EXPECT_EQ(dumps[0]["scene"], "CarSelection");
}

TEST_F(DesktopFrontEnd, AClickBesideEveryButtonPressesNone) {
  const auto result = run_.Run("MainMenu", "wait 0.3\ntap 10 10\nwait 4.5\ndump\nquit\n", -1);
  ASSERT_EQ(result.status, 0) << result.out;
  const auto dumps = Dumps(result.out);
  ASSERT_EQ(dumps.size(), 1u) << result.out;
  EXPECT_EQ(dumps[0]["scene"], "MainMenu");
}

TEST_F(DesktopFrontEnd, HoldingTheThrottleKeyMovesTheCar) {
  // E gets the player in (the walk to the door and the getting in take a few seconds), and
  // the level's tips are closed.
  const std::string script =
      "wait 0.3\nkey e down\nframes 2\nkey e up\nwait 6\ntap 160 115\nframes 2\ntap 160 115\nframes 2\n"
      "tap 160 115\nframes 2\ndump bodies\nkey w down\nwait 1.5\nkey w up\ndump bodies\nquit\n";
  const auto result = run_.Run("GamePlay", script, -1, 320, 180);
  ASSERT_EQ(result.status, 0) << result.out;
  const auto dumps = Dumps(result.out);
  ASSERT_EQ(dumps.size(), 2u) << result.out;
  EXPECT_TRUE(dumps[0]["driving"].get<bool>()) << "E did not get the player into the car";
  const Vec3 before = CarPosition(dumps[0]);
  const Vec3 after = CarPosition(dumps[1]);
  EXPECT_GT(glm::length(after - before), 3.0f);
}

TEST_F(DesktopFrontEnd, ATinyWindowStillRunsAndStops) {
  const auto result = run_.Run("GamePlay", "wait 0.5\n", 0.4, 1, 1);
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.shot.width, 1);
}

TEST_F(DesktopFrontEnd, WithoutADisplayOneLineNamesWhatIsMissingAndPointsToHeadless) {
  const auto result = run_.Run("MainMenu", "wait 0.1\n", -1, kWidth, kHeight, "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(result.status, 5);
  EXPECT_NE(result.out.find("no display"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("--headless"), std::string::npos) << result.out;
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
}

TEST(WindowSize, ParsesWidthByHeightAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  const Case cases[] = {{"1280x720", true, 1280, 720}, {"640X360", true, 640, 360}, {"1x1", true, 1, 1},
                        {"0x720", false, 0, 0},        {"1280", false, 0, 0},       {"x720", false, 0, 0},
                        {"1280x", false, 0, 0},        {"12a0x720", false, 0, 0},   {"-5x5", false, 0, 0},
                        {"99999x5", false, 0, 0}};
  for (const Case& c : cases) {
    int w = 0;
    int h = 0;
    EXPECT_EQ(engine::desktop::ParseWindowSize(c.text, w, h), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w, c.width) << c.text;
      EXPECT_EQ(h, c.height) << c.text;
    }
  }
}

}  // namespace
