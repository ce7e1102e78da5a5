/*
 * Checks the ad placeholders as a player meets them in the game's own scenes: found by path,
 * clicked, timed and measured against the driving controls. The ad manager comes from the Consent
 * scene and lives on through later scenes, so paths under AdManager depend on that scene having
 * been entered first. Tests compare what is on screen with what the SDK reports or has recorded.
 * The two can differ: after the player removes ads the banner is gone, while the SDK still counts
 * it as showing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ad_manager.h"
#include "engine/render/ui_draw_list.h"
#include "menus/menu_fixture.h"
#include "packs/vehicles/input_controller.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "sdk/ads/ad_codes.h"
#include "sdk/ads/ad_sdk.h"

namespace {

// The ad placeholders on the game's own scenes: the consent scene leaves the ad manager (and
// its placeholders) behind, as in a real run.
class AdPlaceholdersTest : public menus_testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    StartRuntime(false);
    Enter("Consent");
  }
  void EnterMenu() {
    Enter("MainMenu");
    Seconds(1.5f);  // the SDK initialises, loads and shows the top banner
  }
  // Counts over the whole record and not since the last check, so a test that expects 1 twice
  // proves that no second event came in between.
  static int Events(const std::string& name) {
    const auto& events = sdk::ads::AdSdk::Get().events();
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const sdk::ads::SdkRecord& r) { return r.name == name; }));
  }
};

TEST_F(AdPlaceholdersTest, TheTopBannerShowsAtTheTopTakesClicksAndGoesWithRemoveAds) {
  EnterMenu();
  ASSERT_TRUE(sdk::ads::AdSdk::Get().IsShowing(sdk::ads::AdType::kBanner));
  ASSERT_TRUE(Shown("AdManager/AdBanner"));
  const auto* layout = Get<engine::RectLayout>("AdManager/AdBanner");
  EXPECT_FLOAT_EQ(layout->anchor.y, 1);
  // Anchor y 1 is the top edge and y grows upwards, so a negative offset moves the banner down
  // into the screen.
  EXPECT_LT(layout->position.y, 0) << "inside the top edge";

  ASSERT_TRUE(Click("AdManager/AdBanner"));
  Frames(1);
  EXPECT_EQ(Events("OnBannerClicked"), 1) << "the same click as adsim click banner";

  Enter("LevelSelection");
  ASSERT_TRUE(Click("Canvas/RemoveAdsBtn"));
  Frames(1);
  EXPECT_TRUE(sdk::ads::AdSdk::Get().IsShowing(sdk::ads::AdType::kBanner)) << "the SDK is not told";
  EXPECT_FALSE(Shown("AdManager/AdBanner"));
  // A hidden placeholder takes no click, so a removed banner cannot report one to the SDK.
  EXPECT_FALSE(Click("AdManager/AdBanner"));
}

TEST_F(AdPlaceholdersTest, TheInterstitialCountsDownItsViewTimeThenItsCloseControlClosesIt) {
  EnterMenu();
  ASSERT_TRUE(Click("Canvas/Buttons/PlayBtn"));
  Frames(2);
  ASSERT_TRUE(Shown("AdManager/AdInterstitial"));
  EXPECT_EQ(Get<engine::Text>("AdManager/AdInterstitial/Timer")->text, "Close in · 5 s");
  EXPECT_FALSE(Shown("AdManager/AdInterstitial/Close"));
  EXPECT_FALSE(Click("AdManager/AdInterstitial/Close")) << "no way out before the view time";
  Seconds(2.1f);
  // 5 - 2.1 leaves about 2.9 s, shown as the whole number 3.
  EXPECT_EQ(Get<engine::Text>("AdManager/AdInterstitial/Timer")->text, "Close in · 3 s");
  ASSERT_TRUE(Click("AdManager/AdInterstitial"));
  Frames(1);
  EXPECT_EQ(Events("OnInterstitialClicked"), 1);
  // 2.1 + 3.1 = 5.2 s, just past the view time, when the close control takes over from the count.
  Seconds(3.1f);
  ASSERT_TRUE(Shown("AdManager/AdInterstitial")) << "open until it is closed";
  ASSERT_TRUE(Shown("AdManager/AdInterstitial/Close"));
  EXPECT_FALSE(Get<engine::Text>("AdManager/AdInterstitial/Timer")->enabled()) << "the control replaces the count";
  ASSERT_TRUE(Click("AdManager/AdInterstitial/Close"));
  Frames(1);
  EXPECT_FALSE(Shown("AdManager/AdInterstitial"));
  EXPECT_EQ(Events("OnInterstitialClosed"), 1) << "the SDK's own close";
  EXPECT_EQ(Events("OnInterstitialClicked"), 1) << "closing is not a click on the ad";
  // Runs on to about 9.2 s after the showing, so that the simulated viewer's own close falls due
  // and a second closed event would be counted.
  Seconds(4);
  EXPECT_EQ(Events("OnInterstitialClosed"), 1) << "the viewer's later close finds it closed";
}

// No scene asks for one today; the placeholder still counts the video down and goes with it.
TEST_F(AdPlaceholdersTest, TheRewardedVideoCountsDownToItsRewardAndGoesAtItsEnd) {
  EnterMenu();
  ASSERT_TRUE(AdManager::instance);
  bool rewarded = false;
  AdManager::instance->ShowRewardedVideo([&rewarded] { rewarded = true; });
  Frames(2);
  ASSERT_TRUE(Shown("AdManager/AdRewarded"));
  EXPECT_EQ(Get<engine::Text>("AdManager/AdRewarded/Timer")->text, "Reward in · 5 s");
  Seconds(2.1f);
  EXPECT_EQ(Get<engine::Text>("AdManager/AdRewarded/Timer")->text, "Reward in · 3 s");
  EXPECT_FALSE(rewarded);
  // 2.1 + 3 = 5.1 s, just past the end. The placeholder goes by itself then, where the
  // interstitial waits for its close control.
  Seconds(3);
  EXPECT_FALSE(Shown("AdManager/AdRewarded"));
  EXPECT_TRUE(rewarded) << "watched to the end";
}

// A running level in touch mode, with the banner wherever the SDK may put it: it covers none
// of the level's controls (the pedals, steering, handbrake and horn, the pause, garage and
// camera buttons).
TEST_F(AdPlaceholdersTest, ABannerAnywhereLeavesEveryDrivingControlOfARunningLevelUncovered) {
  // Stored before the level is entered, so that the level starts in touch mode.
  engine::Prefs::SetInt("ControlMode", 2);
  EnterMenu();
  Enter("GamePlay");
  Seconds(0.5f);
  ASSERT_TRUE(vehicles::InputController::instance);
  vehicles::InputController::instance->GetIn();
  Seconds(6);
  ASSERT_TRUE(Shown("Canvas/TouchControls/Gas")) << "the touch controls are up";
  namespace ShowStyle = sdk::ads::ShowStyle;
  // The reference shape, a 4:3 window and a wide one.
  for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{960, 720}, engine::Vec2{2560, 1080}}) {
    SCOPED_TRACE(screen.x);
    // The rectangles are worked out for a screen size that is passed in, so one running level
    // serves all three shapes without a change of window.
    std::vector<std::pair<std::string, engine::UiRect>> controls;
    for (const char* path : {"Canvas/Pause", "Canvas/Garage", "Canvas/CameraView"}) {
      controls.emplace_back(path, engine::LayoutRect(*Object(path), screen));
    }
    // Takes whatever children the panel has, so a control added to the scene is checked without
    // being listed here.
    for (const engine::Transform* child : Object("Canvas/TouchControls")->transform().children()) {
      controls.emplace_back(child->gameObject().name(), engine::LayoutRect(child->gameObject(), screen));
    }
    for (const auto& [name, control] : controls) {
      // A control laid out off the screen would pass the overlap check below while being out of
      // reach, so that is ruled out first.
      EXPECT_TRUE(control.x >= 0 && control.y >= 0 && control.x + control.width <= screen.x &&
                  control.y + control.height <= screen.y)
          << name << " is off the screen";
    }
    for (const int style :
         {ShowStyle::kBannerTop, ShowStyle::kBannerBottom, ShowStyle::kBannerLeft, ShowStyle::kBannerRight}) {
      SCOPED_TRACE(style);
      ASSERT_TRUE(sdk::ads::AdSdk::Get().Show(style));
      // The placeholder follows the SDK's state over the next frames; measured at once, it could
      // still be in its previous place.
      Frames(3);
      ASSERT_TRUE(Shown("AdManager/AdBanner"));
      const engine::UiRect banner = engine::LayoutRect(*Object("AdManager/AdBanner"), screen);
      for (const auto& [name, control] : controls) {
        // Two rectangles are apart when one ends at or before the start of the other on either
        // axis. A banner from x 400 to 880 and a control starting at x 880 share an edge and still
        // pass.
        const bool apart = banner.x + banner.width <= control.x || control.x + control.width <= banner.x ||
                           banner.y + banner.height <= control.y || control.y + control.height <= banner.y;
        EXPECT_TRUE(apart) << name << " is under the banner";
      }
    }
  }
}

TEST_F(AdPlaceholdersTest, TheMrecOfAnOutcomePanelTakesTheBannersPlaceClearOfTheDrivingControls) {
  EnterMenu();
  Enter("GamePlay");
  Seconds(0.5f);
  // Switched on directly, without playing the level to a loss: the panel being active is enough to
  // bring the mrec.
  Object("Canvas/LevelFailed")->SetActive(true);
  Seconds(0.5f);
  EXPECT_TRUE(Shown("AdManager/AdMrec"));
  EXPECT_FALSE(Shown("AdManager/AdBanner"));
  // The sum below works on the 720-high reference screen. For example, anchor 1, offset -150 and
  // height 250 give 720 - 150 - 125 = 445, which clears 360.
  const auto* layout = Get<engine::RectLayout>("AdManager/AdMrec");
  // Top-right: its lower edge stays above the bottom half, where the touch controls are.
  EXPECT_GE(layout->anchor.y * 720 + layout->position.y - layout->size.y / 2, 360);
  // The exchange has to work in both directions: with the panel gone, the banner gets its place
  // back.
  Object("Canvas/LevelFailed")->SetActive(false);
  Seconds(0.5f);
  EXPECT_FALSE(Shown("AdManager/AdMrec"));
  EXPECT_TRUE(Shown("AdManager/AdBanner"));
}

}  // namespace
