// The window across runs and through its sound device: a setting changed with the pointer is
// still there when the game starts again, and the mixer (SDL's dummy driver) is asked to play
// exactly what the game's sound sources requested.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/desktop_run.h"
#include "desktop/widget_layout.h"
#include "platform/json.h"

namespace {

using desktop_test::DesktopRun;
using desktop_test::Pixels;
using desktop_test::Widget;
using engine::Vec3;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

Widget WidgetOf(const std::string& scene, const std::string& path, int width = kWidth, int height = kHeight) {
  return desktop_test::WidgetOf(scene, path, width, height);
}

std::string TapOn(const Widget& widget) {
  std::ostringstream line;
  line << "tap " << widget.rect.x + widget.rect.width / 2 << " " << widget.rect.y + widget.rect.height / 2
       << "\nframes 2\n";
  return line.str();
}

// The slider's fill colour at a share of its width, along its middle.
bool FilledAt(const Pixels& shot, const Widget& slider, float share) {
  const Vec3 c = shot.At(static_cast<int>(slider.rect.x + slider.rect.width * share),
                         static_cast<int>(slider.rect.y + slider.rect.height / 2));
  return c.r > 0.85f && c.g > 0.6f && c.g < 0.9f && c.b < 0.3f;
}

float ShareNear(const Pixels& shot, const engine::UiRect& r, Vec3 color, float tolerance) {
  int hits = 0;
  int all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      const Vec3 c = shot.At(x, y);
      ++all;
      hits += std::abs(c.r - color.r) <= tolerance && std::abs(c.g - color.g) <= tolerance &&
                      std::abs(c.b - color.b) <= tolerance
                  ? 1
                  : 0;
    }
  }
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

// The `dump audio` report in a run's output.
engine::Json AudioDump(const std::string& out) {
  const size_t at = out.find("\n{\n  \"paused\"");
  if (at == std::string::npos) return {};
  const size_t end = out.find("\n}\n", at);
  if (end == std::string::npos) return {};
  return engine::Json::parse(out.substr(at + 1, end - at + 2), nullptr, false);
}

std::vector<std::string> Voices(const engine::Json& list) {
  std::vector<std::string> voices;
  for (const auto& voice : list) {
    voices.push_back(voice["object"].get<std::string>() + " " + voice["clip"].get<std::string>() +
                     (voice["loop"].get<bool>() ? " loop" : ""));
  }
  return voices;
}

TEST(DesktopSettings, AChangeMadeWithThePointerOutlivesTheProcess) {
  DesktopRun run;  // one data and config folder for both processes
  const std::string panel = "Canvas/Settings/Panel/";
  std::string change = "wait 0.3\n" + TapOn(WidgetOf("MainMenu", "Canvas/Buttons/SettingsBtn")) + "wait 0.3\n";
  const Widget minus = WidgetOf("MainMenu", panel + "Music/Minus");
  change += TapOn(minus) + TapOn(minus) + TapOn(WidgetOf("MainMenu", panel + "Minimap/Button"));
  change += TapOn(WidgetOf("MainMenu", panel + "CloseBtn")) + "quit\n";
  const auto first = run.Run("MainMenu", change, -1);
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_NE(first.out.find("Audio: Music volume 0.60"), std::string::npos) << first.out;

  // A new process: the stored volume is applied at start and shown on the panel's slider,
  // filled to 60% and not to the default 80%.
  const auto second = run.Run("MainMenu", "wait 0.3\nclick Canvas/Buttons/SettingsBtn\nwait 0.3\n", 0.5);
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_NE(second.out.find("Audio: Music volume 0.60"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("Audio: Music volume 0.80"), std::string::npos) << second.out;
  const Widget slider = WidgetOf("MainMenu", panel + "Music/Slider");
  ASSERT_GT(slider.rect.width, 0);
  EXPECT_TRUE(FilledAt(second.shot, slider, 0.45f)) << "the fill starts at the left";
  EXPECT_FALSE(FilledAt(second.shot, slider, 0.72f)) << "filled past 60%";

  // And the minimap stays hidden in a level of a third process.
  constexpr int kBigWidth = 1280;
  constexpr int kBigHeight = 720;
  const Widget map = WidgetOf("GamePlay", "Canvas/Minimap/Map", kBigWidth, kBigHeight);
  const auto level = run.Run("GamePlay", "wait 1\n", 0.9, kBigWidth, kBigHeight);
  ASSERT_EQ(level.status, 0) << level.out;
  EXPECT_LT(ShareNear(level.shot, map.rect, {0.55f, 0.57f, 0.6f}, 0.04f), 0.02f) << "the minimap's roads show";
}

// Open, the panel holds off the menu around it: a tap on the store's button beside it opens
// nothing; closed, the same tap opens the store.
TEST(DesktopSettings, TheOpenPanelHoldsOffTheMenuAroundIt) {
  DesktopRun run;
  const std::string tapStore = TapOn(WidgetOf("MainMenu", "Canvas/Buttons/StoreBtn"));
  const std::string open = "wait 0.3\nclick Canvas/Buttons/SettingsBtn\nframes 2\n";
  const auto held = run.Run("MainMenu", open + tapStore + "dump Canvas/Store\nquit\n", -1);
  ASSERT_EQ(held.status, 0) << held.out;
  EXPECT_NE(held.out.find("\"active\": false"), std::string::npos) << held.out;
  const auto closed = run.Run("MainMenu", "wait 0.3\n" + tapStore + "dump Canvas/Store\nquit\n", -1);
  ASSERT_EQ(closed.status, 0) << closed.out;
  EXPECT_NE(closed.out.find("\"active\": true"), std::string::npos) << closed.out;
}

// Each of the store's items shows its picture: a white glyph on the item's colour, neither a
// blank white square nor nothing.
TEST(DesktopStore, EveryItemShowsItsPicture) {
  DesktopRun run;
  const auto result = run.Run("MainMenu", "wait 0.3\nclick Canvas/Buttons/StoreBtn\nwait 0.3\n", 0.5);
  ASSERT_EQ(result.status, 0) << result.out;
  for (const char* item : {"Nitro", "Paint", "Horn", "CashPack"}) {
    const Widget icon = WidgetOf("MainMenu", std::string("Canvas/Store/") + item + "/Icon");
    ASSERT_GT(icon.rect.width, 0) << item;
    const float white = ShareNear(result.shot, icon.rect, {1, 1, 1}, 0.1f);
    EXPECT_GT(white, 0.05f) << item;
    EXPECT_LT(white, 0.8f) << item << ": a blank square";
  }
}

// The menu's music and click, a level's music, engine and doors, and the horn.
std::string SoundsScript() {
  return "wait 0.3\nclick Canvas/Buttons/DayBtn\nframes 2\nclick Canvas/Panels/DayCity/1\nwait 4.5\n"
         "key e down\nframes 2\nkey e up\nwait 6\nkey h down\nframes 2\nkey h up\nwait 1\ndump audio\nquit\n";
}

TEST(DesktopSound, TheMixerIsAskedToPlayWhatTheGameRecorded) {
  DesktopRun run;
  const auto result = run.Run("MainMenu", SoundsScript(), -1, 320, 180, "SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(result.status, 0) << result.out;
  const engine::Json dump = AudioDump(result.out);
  ASSERT_TRUE(dump.is_object()) << result.out;
  ASSERT_TRUE(dump["mixer"].is_object()) << "the window's sound device is the mixer";
  EXPECT_TRUE(dump["mixer"]["opened"].get<bool>());
  const std::vector<std::string> requested = Voices(dump["requested"]);
  EXPECT_EQ(Voices(dump["mixer"]["started"]), requested);
  for (const char* voice : {"Music music_menu loop", "Music1 music_city loop", "Engine engine_loop loop",
                            "DoorOpen door_open", "DoorClose door_close", "Horn horn"}) {
    EXPECT_NE(std::find(requested.begin(), requested.end(), voice), requested.end()) << voice;
  }
  EXPECT_EQ(result.out.find("no sound device"), std::string::npos) << result.out;

  // Without a device: one warning, nothing started, the same requests.
  DesktopRun silent;
  const auto quiet = silent.Run("MainMenu", SoundsScript(), -1, 320, 180, "SDL_AUDIODRIVER=no-such-driver");
  ASSERT_EQ(quiet.status, 0) << quiet.out;
  const engine::Json quietDump = AudioDump(quiet.out);
  ASSERT_TRUE(quietDump.is_object()) << quiet.out;
  EXPECT_FALSE(quietDump["mixer"]["opened"].get<bool>());
  EXPECT_TRUE(quietDump["mixer"]["started"].empty());
  EXPECT_EQ(Voices(quietDump["requested"]), requested);
  size_t warnings = 0;
  for (size_t at = quiet.out.find("no sound device"); at != std::string::npos; at = quiet.out.find("no sound device", at + 1)) {
    ++warnings;
  }
  EXPECT_EQ(warnings, 1u) << quiet.out;
}

}  // namespace

namespace {

// A sound library that cannot open its device says so in the one warning only, not in lines
// of its own.
TEST(DesktopSound, AnUnopenableDeviceIsOneWarningAndNothingElse) {
  DesktopRun run;
  const auto result = run.Run("MainMenu", "wait 0.3\nquit\n", -1, 320, 180,
                              "SDL_AUDIODRIVER=alsa AUDIODEV=curbside-no-such-device");
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("[warning] Audio: no sound device"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("ALSA lib"), std::string::npos) << result.out;
}

}  // namespace
