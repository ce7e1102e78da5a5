/*
 * Checks the settings panel from the click to the place where a setting takes effect. Clicks on
 * its rows change the stored preferences and at once the audio volumes, fullscreen, vehicle input
 * and minimap. The tests read the result from the row's text, from the store and from the object
 * that uses the value. One test restarts the runtime to show that the values come back from the
 * store, and another changes them while the game is paused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/menu_fixture.h"
#include "menus/settings_panel.h"
#include "packs/minimap/minimap.h"
#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "state/preference_keys.h"

namespace {

// The settings panel on the game's own scenes: the main menu's and the pause panel's.
class SettingsPanelTest : public menus_testing::MenuTest {
 protected:
  // Fullscreen and the like are static application state that would carry over from one test to
  // the next. They are reset before the runtime starts and again in TearDown.
  void SetUp() override {
    MenuTest::SetUp();
    engine::Application::ResetForTests();
    StartRuntime(false);
  }
  void TearDown() override {
    engine::Application::ResetForTests();
    MenuTest::TearDown();
  }
  // A missing text gives a marker string, so a wrong path fails the comparison with a readable
  // message instead of dereferencing null.
  static std::string TextOf(std::string_view path) {
    const engine::Text* text = Get<engine::Text>(path);
    return text ? text->text : "<no text>";
  }
  // Common prefix of the rows: ClickRow("Music/Minus") clicks "Canvas/Settings/Panel/Music/Minus".
  static constexpr const char* kRows = "Canvas/Settings/Panel/";
  static bool ClickRow(const std::string& row) { return Click(std::string(kRows) + row); }
};

TEST_F(SettingsPanelTest, MainMenuChangesApplyAtOnceAndSurviveARestart) {
  Enter("MainMenu");
  EXPECT_FALSE(Shown("Canvas/Settings/Panel"));
  ASSERT_TRUE(Click("Canvas/Buttons/SettingsBtn"));
  ASSERT_TRUE(Shown("Canvas/Settings/Panel"));
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine::AudioGroup::Music), 0.8f) << "the default, applied at start";

  // One click moves a volume or the steering by ten points, so Music goes from 80 to 70 and
  // Steering from 100 to 110. Effects is clicked twice.
  for (const char* row : {"Music/Minus", "Effects/Minus", "Effects/Minus", "Controls/Button", "Steering/Plus",
                          "AutoAccelerate/Button", "Camera/Button", "Minimap/Button", "Fullscreen/Button"}) {
    ASSERT_TRUE(ClickRow(row)) << row;
  }
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine::AudioGroup::Music), 0.7f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine::AudioGroup::Effects), 0.8f);
  EXPECT_TRUE(engine::Application::Fullscreen());
  EXPECT_EQ(TextOf("Canvas/Settings/Panel/Music/Value"), "70%");
  EXPECT_EQ(TextOf("Canvas/Settings/Panel/Controls/Button"), "Touch");
  EXPECT_EQ(TextOf("Canvas/Settings/Panel/Camera/Button"), "View 1");
  EXPECT_EQ(TextOf("Canvas/Settings/Panel/Minimap/Button"), "Off");
  // The slider holds the percentage, 110, while the input controller further down receives the
  // factor 1.1.
  EXPECT_FLOAT_EQ(Get<engine::Slider>("Canvas/Settings/Panel/Steering/Slider")->value(), 110);
  ASSERT_TRUE(ClickRow("CloseBtn"));
  EXPECT_FALSE(Shown("Canvas/Settings/Panel"));
  Frames(1);  // the end of the frame writes the store

  engine::Application::ResetForTests();  // a new process starts windowed
  Restart();
  // Entering the level rather than the menu shows that the stored values reach the car's input,
  // the camera and the minimap without the panel being opened.
  Enter("GamePlay");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine::AudioGroup::Music), 0.7f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine::AudioGroup::Effects), 0.8f);
  EXPECT_TRUE(engine::Application::Fullscreen());
  const vehicles::InputController* input = vehicles::InputController::instance.get();
  ASSERT_NE(input, nullptr);
  // 2 is the stored number of the "Touch" choice; the default is 1.
  EXPECT_EQ(input->controlMode, 2);
  EXPECT_FLOAT_EQ(input->steerSensitivity, 1.1f);
  EXPECT_TRUE(input->autoAccelerate);
  const auto* camera = engine::FindObjectOfType<vehicles::VehicleFollowCamera>(true);
  ASSERT_NE(camera, nullptr);
  // Views count from 0 while their labels count from 1, so "View 1" is 0. The choice "Behind" is
  // stored as -1.
  EXPECT_EQ(camera->preferredView, 0);
  ASSERT_NE(Get<minimap::MinimapView>("Canvas/Minimap/Map"), nullptr);
  EXPECT_FALSE(Object("Canvas/Minimap/Map")->activeSelf());
}

TEST_F(SettingsPanelTest, StepsStayInTheirRangesAndChoicesWrapAround) {
  Enter("MainMenu");
  ASSERT_TRUE(Click("Canvas/Buttons/SettingsBtn"));
  struct Case {
    const char* button;
    int clicks;
    const char* valuePath;
    const char* shown;
  };
  // The rows run in order and go on from where the one before stopped. Music: 80 + 50 is held at
  // 100, then 100 - 120 is held at 0. Steering: 100 + 200 is held at 200, then 200 - 200 is held
  // at 50. Camera goes from "Behind" over "View 1" to "View 2", and one more click wraps to
  // "Behind". Controls passes "Touch" on its way to "Keyboard / gamepad".
  for (const Case& c : std::vector<Case>{{"Music/Plus", 5, "Music/Value", "100%"},
                                         {"Music/Minus", 12, "Music/Value", "0%"},
                                         {"Steering/Plus", 20, "Steering/Value", "200%"},
                                         {"Steering/Minus", 20, "Steering/Value", "50%"},
                                         {"Camera/Button", 2, "Camera/Button", "View 2"},
                                         {"Camera/Button", 1, "Camera/Button", "Behind"},
                                         {"Controls/Button", 2, "Controls/Button", "Keyboard / gamepad"}}) {
    SCOPED_TRACE(c.button);
    for (int i = 0; i < c.clicks; ++i) ASSERT_TRUE(ClickRow(c.button));
    EXPECT_EQ(TextOf(std::string(kRows) + c.valuePath), c.shown);
  }
  // The store must agree with the last text seen for each of these settings.
  EXPECT_EQ(pref_keys::MusicVolume.Get(), 0);
  EXPECT_EQ(pref_keys::SteeringSensitivity.Get(), 50);
  EXPECT_EQ(pref_keys::CameraView.Get(), -1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine::AudioGroup::Music), 0);
}

TEST_F(SettingsPanelTest, DraggingASliderStoresAndAppliesItsValue) {
  Enter("MainMenu");
  ASSERT_TRUE(Click("Canvas/Buttons/SettingsBtn"));
  // Frames run with the panel open so that a write caused by merely filling in the sliders would
  // be caught.
  Frames(2);
  EXPECT_FALSE(engine::Prefs::HasKey("MusicVolume")) << "showing the values stores nothing";
  // The store keeps whole percentages: 35.4 is stored as 35, and the volume follows the stored
  // number, 0.35 rather than 0.354.
  Get<engine::Slider>("Canvas/Settings/Panel/Music/Slider")->set_value(35.4f);
  Frames(1);
  EXPECT_EQ(pref_keys::MusicVolume.Get(), 35);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine::AudioGroup::Music), 0.35f);
  EXPECT_EQ(TextOf("Canvas/Settings/Panel/Music/Value"), "35%");
}

TEST_F(SettingsPanelTest, StoredValuesOutOfRangeReadAsDefaultsWithAWarning) {
  // Written straight to the store, past the limits the panel keeps. A bad value is replaced by
  // that setting's default, not moved to the nearest limit: 500 gives 80, not 100.
  pref_keys::MusicVolume.Set(500);
  pref_keys::ControlMode.Set(7);
  pref_keys::CameraView.Set(-3);
  const game_settings::Values values = game_settings::Load();
  EXPECT_EQ(values.musicVolume, 80);
  EXPECT_EQ(values.controlMode, 1);
  EXPECT_EQ(values.cameraView, -1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Settings: stored \"MusicVolume\" 500 is outside 0..100"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "\"ControlMode\" 7"));
}

TEST_F(SettingsPanelTest, PausePanelOpensSettingsAndChangesReachTheCarWhilePaused) {
  Enter("GamePlay");
  ASSERT_TRUE(Click("Canvas/Pause"));
  // Scaled time stands still from here on, so the changes below have to take effect without it.
  ASSERT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(Shown("Canvas/PauseMenu"));
  ASSERT_TRUE(Click("Canvas/PauseMenu/Settings"));
  ASSERT_TRUE(Shown("Canvas/Settings/Panel"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ClickRow("Steering/Plus"));
  ASSERT_TRUE(ClickRow("Minimap/Button"));
  vehicles::InputController* input = vehicles::InputController::instance.get();
  ASSERT_NE(input, nullptr);
  // Half steering is held. Five clicks raised the sensitivity from 100 to 150 percent, so Read()
  // gives 0.5 * 1.5 = 0.75.
  input->SetHeldInput(0, 0.5f, 0, false);
  EXPECT_FLOAT_EQ(input->Read().steer, 0.75f);
  EXPECT_FALSE(Object("Canvas/Minimap/Map")->activeSelf());
  ASSERT_TRUE(ClickRow("CloseBtn"));
  EXPECT_TRUE(Shown("Canvas/PauseMenu")) << "closing settings goes back to the pause panel";

  // Resuming with the panel open takes it away with the pause panel.
  ASSERT_TRUE(Click("Canvas/PauseMenu/Settings"));
  ASSERT_TRUE(Click("Canvas/PauseMenu/Resume"));
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/PauseMenu"));
  EXPECT_FALSE(Shown("Canvas/Settings/Panel"));
}

}  // namespace
