/*
 * Drives the splash and main menu scenes with simulated clicks, keys and clock time, then checks
 * the active scene, the panels, the save file, the stored preferences and the opened addresses.
 * The fixture starts the runtime, and each test then enters a scene and moves on by frames or
 * seconds. Tests that count ad requests go through the consent scene first and compare the SDK's
 * call record before and after a press. Tests of stored progress look at both SaveData in memory
 * and the file that KRT_SaveLoad writes, since either could change without the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ads/ad_manager.h"
#include "engine/render/ui_draw_list.h"
#include "menus/krt_main_menu.h"
#include "menus/krt_splash_screen.h"
#include "menus/menu_fixture.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/time.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "sdk/ads/ad_codes.h"
#include "sdk/ads/ad_sdk.h"
#include "state/krt_save_load.h"
#include "state/preference_keys.h"

namespace {

class MainMenuTest : public menus_testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The base SetUp has to come first: it resets the game state and registers the component types
    // before the runtime starts and loads scenes that use them.
    StartRuntime(false);
  }
  // The consent scene leaves the ad manager behind, as in a real run; then the menu.
  void EnterMenuWithAds() {
    Enter("Consent");
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(AdManager::instance);
    Enter("MainMenu");
    Seconds(1.5f);  // the simulated SDK finishes initialising and loads its ads
  }
  // What the ad manager asked of the SDK for an interstitial: show one, or load one.
  static size_t InterstitialRequests() {
    // The record is cumulative, so callers take the count before an action and compare it with the
    // count after.
    const auto& calls = sdk::ads::AdSdk::Get().calls();
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const sdk::ads::SdkRecord& r) {
      // A show names one style and is compared for equality, while a load carries a bit mask of ad
      // types. A load of several types at once therefore counts as one request if the interstitial
      // bit is among them, and a load without adTypes reads as 0 and is not counted.
      return (r.name == "show" && r.args.value("style", 0) == sdk::ads::ShowStyle::kInterstitial) ||
             (r.name == "cache" && (r.args.value("adTypes", 0) & sdk::ads::AdType::kInterstitial) != 0);
    }));
  }
  // A file that can't be opened gives an empty string rather than an error, so a test comparing
  // two reads should first make sure that the first one isn't empty.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(MainMenuTest, SplashLoadsProgressAndMovesOnAfterItsWaitTime) {
  Enter("SplashScreen");
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_TRUE(SaveData::Instance);
  const auto* splash = engine::FindObjectOfType<KRT_SplashScreen>();
  ASSERT_NE(splash, nullptr);
  // Keeps the first wait below clearly positive. With a WaitTime of 3, the test looks at 2.9 s and
  // again at 3.1 s, one tenth on either side of the change.
  ASSERT_GT(splash->WaitTime, 0.2f);
  Seconds(splash->WaitTime - 0.1f);
  EXPECT_EQ(ActiveScene(), "SplashScreen");
  Seconds(0.2f);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(MainMenuTest, MenuStartedOnItsOwnStillLoadsTheProgressAndHidesItsPanels) {
  SaveData saved;
  saved.Level = 6;
  SaveData::Instance = std::make_unique<SaveData>(saved);
  KRT_SaveLoad::SaveProgress();
  // With the copy in memory gone, the Level of 6 expected below can only come from the file.
  SaveData::Instance.reset();
  // Leaves the clock stopped and the sound paused, as a paused level would; entering the menu has
  // to undo both.
  engine::Time::set_timeScale(0);
  engine::AudioListener::set_pause(true);

  Enter("MainMenu");
  ASSERT_TRUE(SaveData::Instance);
  EXPECT_EQ(SaveData::Instance->Level, 6);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FALSE(Shown("Canvas/HelpScreen"));
  EXPECT_FALSE(Shown("Canvas/ExitDialogue"));
  EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
}

TEST_F(MainMenuTest, PlayAsksForAnInterstitialShowsLoadingAndLoadsAfterFourSeconds) {
  EnterMenuWithAds();
  const auto* menu = engine::FindObjectOfType<KRT_MainMenu>();
  ASSERT_NE(menu, nullptr);
  // Read before the press, while the menu object's scene is still loaded.
  const std::string next(SceneName(menu->NextScene));
  // If the next scene were the menu itself, the last check would pass without anything being
  // loaded.
  ASSERT_NE(next, "MainMenu");
  const size_t before = InterstitialRequests();
  ASSERT_TRUE(Click("Canvas/Buttons/PlayBtn"));
  EXPECT_EQ(InterstitialRequests(), before + 1);
  EXPECT_TRUE(Shown("Canvas/LoadingPanel"));
  Seconds(2);
  // No guard: a second press asks again and starts another pause.
  ASSERT_TRUE(Click("Canvas/Buttons/PlayBtn"));
  EXPECT_EQ(InterstitialRequests(), before + 2);
  // The first press sets the time: 2 + 1.9 = 3.9 s after it the menu is still active, and at 4.1 s
  // the next scene is. The second press's own pause would last until 6 s.
  Seconds(1.9f);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  Seconds(0.2f);
  EXPECT_EQ(ActiveScene(), next);
}

TEST_F(MainMenuTest, DayAndNightChangeSceneInTheSameFrameWithoutAnAd) {
  struct Case {
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"Canvas/Buttons/DayBtn", "LevelSelection"}, {"Canvas/Buttons/NightBtn", "LevelSelectionNight"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each click leaves the menu, so every case comes in again through the consent scene. The
    // count is taken afterwards, which keeps requests made on the way in out of the comparison.
    EnterMenuWithAds();
    const size_t before = InterstitialRequests();
    ASSERT_TRUE(Click(c.button));
    EXPECT_FALSE(Shown("Canvas/LoadingPanel"));
    Frames(1);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(InterstitialRequests(), before);
  }
}

TEST_F(MainMenuTest, ResetRebuildsTheSaveFileAndKeepsCashBoughtVehiclesAndRemoveAds) {
  Enter("MainMenu");
  // Both numbers have to differ from those of a new SaveData, or the checks after the reset would
  // prove nothing.
  SaveData::Instance->Level = 9;
  SaveData::Instance->Level3 = 20;
  SaveData::Instance->RemoveAds = true;
  KRT_SaveLoad::SaveProgress();
  pref_keys::Cash.Set(750);
  vehicle_purchase::MarkUnlocked("Pickup");
  pref_keys::SelectedIndex.Set(1);
  pref_keys::DayNight.Set(2);

  ASSERT_TRUE(Click("Canvas/Buttons/ResetBtn"));
  ASSERT_TRUE(Click("Canvas/ResetDialogue/ResetBtn"));
  EXPECT_FALSE(Shown("Canvas/ResetDialogue"));
  ASSERT_TRUE(SaveData::Instance);
  const SaveData fresh;
  EXPECT_EQ(SaveData::Instance->Level, fresh.Level);
  EXPECT_EQ(SaveData::Instance->Level3, fresh.Level3);
  EXPECT_TRUE(SaveData::Instance->RemoveAds);  // bought, not progress
  // A reset that touched only the memory would pass the checks above, so the same values are
  // looked up in the file.
  const engine::Json file = engine::Json::parse(ReadFile(KRT_SaveLoad::GetSavePath()), nullptr, false);
  EXPECT_EQ(file.value("Level", 0), fresh.Level);
  EXPECT_EQ(file.value("Level3", 0), fresh.Level3);
  EXPECT_EQ(file.value("RemoveAds", false), true);

  // Cash, unlocked vehicles and the last selections are kept as preferences, apart from the save
  // file, and the reset must not clear them.
  EXPECT_EQ(pref_keys::Cash.Get(), 750);
  EXPECT_TRUE(vehicle_purchase::IsUnlocked("Pickup"));
  EXPECT_EQ(pref_keys::SelectedIndex.Get(), 1);
  EXPECT_EQ(pref_keys::DayNight.Get(), 2);
  EXPECT_TRUE(GameManager::Instance().Initialized);
  Frames(1);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(MainMenuTest, ResetAsksFirstAndCancelLeavesTheSaveFileAsItWas) {
  Enter("MainMenu");
  EXPECT_FALSE(Shown("Canvas/ResetDialogue"));
  SaveData::Instance->Level = 9;
  SaveData::Instance->Level3 = 20;
  KRT_SaveLoad::SaveProgress();
  const std::string before = ReadFile(KRT_SaveLoad::GetSavePath());
  ASSERT_FALSE(before.empty());

  // The menu button only asks; the question covers the menu and takes its presses.
  ASSERT_TRUE(Click("Canvas/Buttons/ResetBtn"));
  ASSERT_TRUE(Shown("Canvas/ResetDialogue"));
  const auto* panel = Get<engine::Image>("Canvas/ResetDialogue");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->modal);
  // Gives a write delayed to a later frame the chance to show up before the file is compared.
  Frames(2);
  EXPECT_EQ(SaveData::Instance->Level, 9);
  EXPECT_EQ(ReadFile(KRT_SaveLoad::GetSavePath()), before);

  ASSERT_TRUE(Click("Canvas/ResetDialogue/CancelBtn"));
  EXPECT_FALSE(Shown("Canvas/ResetDialogue"));
  Frames(2);
  EXPECT_EQ(SaveData::Instance->Level, 9);
  EXPECT_EQ(SaveData::Instance->Level3, 20);
  EXPECT_EQ(ReadFile(KRT_SaveLoad::GetSavePath()), before);

  // Asked again, the confirm resets.
  ASSERT_TRUE(Click("Canvas/Buttons/ResetBtn"));
  ASSERT_TRUE(Click("Canvas/ResetDialogue/ResetBtn"));
  EXPECT_EQ(SaveData::Instance->Level, SaveData().Level);
  // Also shows that comparing the file's text does notice a reset, which gives the equal results
  // above their weight.
  EXPECT_NE(ReadFile(KRT_SaveLoad::GetSavePath()), before);
}

TEST_F(MainMenuTest, TheBackKeysExitDialogueLiesOverTheResetQuestion) {
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  Enter("MainMenu");
  ASSERT_TRUE(Click("Canvas/Buttons/ResetBtn"));
  engine::Input::SetKey(engine::KeyCode::Escape, true);
  Frames(1);
  engine::Input::SetKey(engine::KeyCode::Escape, false);
  ASSERT_TRUE(Shown("Canvas/ExitDialogue"));
  engine::UiDrawList list;
  // The fixture's Click finds a button by path, without a screen position, so it can't tell which
  // dialogue lies on top. The draw list can: the button found at a point must be the exit
  // dialogue's own.
  engine::BuildUiDrawList(runtime(), {1280, 720}, {}, list);
  for (const char* path : {"Canvas/ExitDialogue/YesBtn", "Canvas/ExitDialogue/NoBtn"}) {
    SCOPED_TRACE(path);
    // Uses the same 1280 by 720 as the draw list; with another size the computed centre could miss
    // the button.
    const engine::UiRect r = engine::LayoutRect(*Object(path), {1280, 720});
    EXPECT_EQ(engine::ButtonAt(list, {r.x + r.width / 2, r.y + r.height / 2}), Get<engine::Button>(path));
  }
}

TEST_F(MainMenuTest, LinksOpenTheConfiguredAddresses) {
  Enter("MainMenu");
  // Set after the menu has started, so the test passes only if the address is put together at the
  // press: the store page prefix followed by the identifier.
  engine::Settings::Set("app_identifier", "x.y.z");
  engine::Settings::Set(KRT_MainMenu::kStorePageSetting, "https://store.test/details?id=");
  struct Case {
    const char* button;
    std::string url;
  };
  const Case cases[] = {
      {"Canvas/Buttons/RateBtn", "https://store.test/details?id=x.y.z"},
      {"Canvas/Buttons/MoreBtn", engine::Settings::Get(KRT_MainMenu::kDeveloperPageSetting)},
      {"Canvas/Buttons/PrivacyBtn", engine::Settings::Get(KRT_MainMenu::kPrivacyPolicySetting)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Empties the list for each button, so that exactly one address must come from this press.
    engine::Application::ClearOpenedUrls();
    ASSERT_TRUE(Click(c.button));
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedUrls().front(), c.url);
  }
}

TEST_F(MainMenuTest, BackKeyOpensTheExitDialogueOnAndroidOnlyForAsLongAsItIsHeld) {
  struct Case {
    engine::RuntimePlatform platform;
    bool shown;
  };
  const Case cases[] = {{engine::RuntimePlatform::Android, true}, {engine::RuntimePlatform::LinuxPlayer, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::Application::PlatformName(c.platform)));
    engine::Application::SetPlatform(c.platform);
    Enter("MainMenu");
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frames(1);
    EXPECT_EQ(Shown("Canvas/ExitDialogue"), c.shown);
    if (c.shown) {
      ASSERT_TRUE(Click("Canvas/ExitDialogue/NoBtn"));
      EXPECT_FALSE(Shown("Canvas/ExitDialogue"));
      // The key is checked as a held state, not as a single press: No closes the dialogue, and one
      // frame later it is open again. Only after the release does No close it for good.
      Frames(1);
      EXPECT_TRUE(Shown("Canvas/ExitDialogue"));  // still held
      engine::Input::SetKey(engine::KeyCode::Escape, false);
      ASSERT_TRUE(Click("Canvas/ExitDialogue/NoBtn"));
      Frames(1);
      EXPECT_FALSE(Shown("Canvas/ExitDialogue"));
    }
    // Both cases share one input state, so the key must be up before the next scene is entered.
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    Frames(1);
  }
}

TEST_F(MainMenuTest, ExitQuits) {
  Enter("MainMenu");
  engine::Input::SetKey(engine::KeyCode::Escape, true);
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  // Key and platform are both read during this frame, so the order of the two calls above doesn't
  // matter, but both must come before it.
  Frames(1);
  ASSERT_TRUE(Click("Canvas/ExitDialogue/YesBtn"));
  // Quitting is only recorded as a request here, so the test process keeps running and can check
  // it.
  EXPECT_TRUE(engine::Application::QuitRequested());
}

}  // namespace
