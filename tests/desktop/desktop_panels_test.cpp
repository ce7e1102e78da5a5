// The window's panels and placeholders as a player sees them, checked against facts: the
// settings panel in its colour over the menu, the banner placeholder that remove-ads takes
// away, the minimap's roads, and a missing mesh and picture drawn as placeholders and logged once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/desktop_run.h"
#include "desktop/widget_layout.h"
#include "engine/core/scene_io.h"
#include "engine/render/ui_draw_list.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "runner/session.h"
#include "support/engine_fixture.h"

namespace {

using desktop_test::DesktopRun;
using desktop_test::Luminance;
using desktop_test::Pixels;
using engine::Vec3;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

using desktop_test::Widget;
Widget WidgetOf(const std::string& scene, const std::string& path) {
  return desktop_test::WidgetOf(scene, path, kWidth, kHeight);
}

bool Near(Vec3 a, engine::Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The share of a rectangle's pixels within `tolerance` of a colour.
float ShareNear(const Pixels& shot, const engine::UiRect& r, engine::Color color, float tolerance) {
  int hits = 0;
  int all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      ++all;
      hits += Near(shot.At(x, y), color, tolerance) ? 1 : 0;
    }
  }
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

// Strongly magenta: red and blue well above green, as both placeholders are.
float ShareMagenta(const Pixels& shot, int x0, int y0, int w, int h) {
  int hits = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const Vec3 c = shot.At(x, y);
      hits += (c.r > 0.45f && c.b > 0.45f && c.g < 0.2f) ? 1 : 0;
    }
  }
  return static_cast<float>(hits) / static_cast<float>(std::max(w * h, 1));
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class DesktopPanels : public ::testing::Test {
 protected:
  DesktopRun run_;
};

TEST_F(DesktopPanels, TheSettingsPanelOpensOverTheMainMenuInItsColourWithItsLabels) {
  const Widget panel = WidgetOf("MainMenu", "Canvas/Settings/Panel");
  ASSERT_GT(panel.rect.width, 0);
  const auto shot = run_.Run("MainMenu", "wait 0.3\nclick Canvas/Buttons/SettingsBtn\nwait 0.5\n", 0.7);
  ASSERT_EQ(shot.status, 0) << shot.out;
  // Most of the panel is its own colour (rows, sliders and labels take the rest)...
  EXPECT_GT(ShareNear(shot.shot, panel.rect, panel.color, 0.04f), 0.3f);
  // ... and its labels are light on it.
  EXPECT_GT(shot.shot.ShareBrighterThan(static_cast<int>(panel.rect.x), static_cast<int>(panel.rect.y),
                                        static_cast<int>(panel.rect.width), static_cast<int>(panel.rect.height), 0.75f),
            0.01f);
  // Closed, the same rectangle shows the menu behind.
  const auto closed = run_.Run("MainMenu", "wait 0.8\n", 0.7);
  ASSERT_EQ(closed.status, 0) << closed.out;
  EXPECT_LT(ShareNear(closed.shot, panel.rect, panel.color, 0.04f), 0.1f);
}

TEST_F(DesktopPanels, TheBannerPlaceholderShowsUntilRemoveAdsIsBought) {
  const Widget banner = WidgetOf("Consent", "AdManager/AdBanner");
  ASSERT_GT(banner.rect.width, 0);
  // Consent given, the main menu shows the top banner; the level selection sells remove-ads.
  const std::string toLevels =
      "wait 0.2\nclick Canvas/ConsentScreen/Panel/YesBtn\nwait 0.5\nload MainMenu\nwait 2\nload LevelSelection\nwait 0.5\n";
  const auto withAds = run_.Run("Consent", toLevels + "wait 0.5\n", 3.6);
  ASSERT_EQ(withAds.status, 0) << withAds.out;
  EXPECT_GT(ShareNear(withAds.shot, banner.rect, banner.color, 0.05f), 0.5f);
  const auto bought = run_.Run("Consent", toLevels + "click Canvas/RemoveAdsBtn\nwait 0.5\n", 3.6);
  ASSERT_EQ(bought.status, 0) << bought.out;
  EXPECT_LT(ShareNear(bought.shot, banner.rect, banner.color, 0.05f), 0.05f);
}

// The minimap in a level: its roads in their grey fill a good share of its rectangle; with
// the minimap turned off in the settings, the same rectangle shows none of that grey.
TEST_F(DesktopPanels, TheMinimapDrawsTheCitysRoadsInsideItsRectangle) {
  constexpr int kBigWidth = 1280;
  constexpr int kBigHeight = 720;  // one pixel per canvas unit: the streets are a few pixels wide
  const Widget map = desktop_test::WidgetOf("GamePlay", "Canvas/Minimap/Map", kBigWidth, kBigHeight);
  ASSERT_GT(map.rect.width, 0);
  const engine::Color road{0.55f, 0.57f, 0.6f, 1};
  const auto shown = run_.Run("GamePlay", "wait 1\n", 0.9, kBigWidth, kBigHeight);
  ASSERT_EQ(shown.status, 0) << shown.out;
  EXPECT_GT(ShareNear(shown.shot, map.rect, road, 0.04f), 0.08f);
  const auto hidden = run_.Run("GamePlay", "pref set MinimapShown 0\nload GamePlay\nwait 1\n", 1.0, kBigWidth, kBigHeight);
  ASSERT_EQ(hidden.status, 0) << hidden.out;
  EXPECT_LT(ShareNear(hidden.shot, map.rect, road, 0.04f), 0.02f);
}

// A copy of the assets (links to the real folders) whose scenes are one test scene.
class OneSceneAssets {
 public:
  OneSceneAssets(const std::filesystem::path& root, const std::string& scene, const std::string& text)
      : root_(root / "assets") {
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "scenes");
    for (const auto& entry : fs::directory_iterator(engine::Paths::AssetsDir())) {
      if (entry.path().filename() != "scenes") fs::create_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
    }
    std::ofstream(root_ / "scenes" / (scene + ".json")) << text;
  }
  std::string env() const { return "CURBSIDE_ASSETS='" + root_.string() + "'"; }

 private:
  std::filesystem::path root_;
};

constexpr const char* kPlaceholders = R"({"objects": [
      {"name": "MainCamera", "position": [0, 1, -6]},
      {"name": "Teapot", "position": [-1.6, 1, 0], "scale": [2, 2, 2],
       "components": [{"type": "MeshRenderer", "mesh": "teapot"}]},
      {"name": "Canvas", "components": [{"type": "RectLayout", "anchor": [0.5, 0.5], "size": [1280, 720]}],
       "children": [{"name": "Picture", "components": [
         {"type": "RectLayout", "anchor": [0.75, 0.5], "size": [240, 240]},
         {"type": "Image", "sprite": "ui/no-such-picture.png"}]}]}]})";

TEST_F(DesktopPanels, AMissingMeshAndPictureAreLoggedOnceAndDrawnAsPlaceholders) {
  const OneSceneAssets assets(run_.folder(), "Placeholders", kPlaceholders);
  const auto result = run_.Run("Placeholders", "wait 0.5\n", 0.4, kWidth, kHeight, assets.env());
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(Count(result.out, "mesh \"teapot\""), 1u) << result.out;
  EXPECT_EQ(Count(result.out, "image \"ui/no-such-picture.png\""), 1u) << result.out;
  // The mesh on the left of the view, the picture at three quarters across.
  EXPECT_GT(ShareMagenta(result.shot, kWidth / 4 - 20, kHeight / 2 - 20, 40, 40), 0.5f);
  EXPECT_GT(ShareMagenta(result.shot, kWidth * 3 / 4 - 50, kHeight / 2 - 50, 100, 100), 0.25f);
}

// A dial's needle turned a quarter anticlockwise: the bar it is drawn as stands upright, its
// tip (the picture's top) to the left; square to the screen it would lie across.
TEST_F(DesktopPanels, APictureThatTurnsWithItsObjectIsDrawnTurned) {
  const OneSceneAssets assets(run_.folder(), "Dial", R"({"objects": [
      {"name": "MainCamera", "position": [0, 1, -6]},
      {"name": "Canvas", "components": [{"type": "RectLayout", "anchor": [0.5, 0.5], "size": [1280, 720]}],
       "children": [{"name": "Needle", "rotation": [0, 0, 90], "components": [
         {"type": "RectLayout", "anchor": [0.5, 0.5], "size": [400, 400]},
         {"type": "Image", "sprite": "spinner_needle", "color": [1, 1, 1, 1], "turnsWithObject": true}]}]}]})");
  const auto result = run_.Run("Dial", "wait 0.5\n", 0.4, kWidth, kHeight, assets.env());
  ASSERT_EQ(result.status, 0) << result.out;
  // 400 units are 200 pixels here: the needle reaches about 88 pixels from the centre, 13 wide at 40.
  const int cx = kWidth / 2;
  const int cy = kHeight / 2;
  auto white = [&](int x, int y) { return result.shot.ShareBrighterThan(x - 2, y - 2, 4, 4, 0.9f); };
  EXPECT_GT(white(cx - 40, cy), 0.5f) << "the tip points left";
  EXPECT_LT(white(cx, cy - 40), 0.1f) << "not up, as it would unturned";
  EXPECT_LT(white(cx + 40, cy), 0.1f);
}

}  // namespace
