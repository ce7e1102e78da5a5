#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menus/menu_fixture.h"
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
  EXPECT_LT(layout->position.y, 0) << "inside the top edge";

  ASSERT_TRUE(Click("AdManager/AdBanner"));
  Frames(1);
  EXPECT_EQ(Events("OnBannerClicked"), 1) << "the same click as adsim click banner";

  Enter("LevelSelection");
  ASSERT_TRUE(Click("Canvas/RemoveAdsBtn"));
  Frames(1);
  EXPECT_TRUE(sdk::ads::AdSdk::Get().IsShowing(sdk::ads::AdType::kBanner)) << "the SDK is not told";
  EXPECT_FALSE(Shown("AdManager/AdBanner"));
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
  EXPECT_EQ(Get<engine::Text>("AdManager/AdInterstitial/Timer")->text, "Close in · 3 s");
  ASSERT_TRUE(Click("AdManager/AdInterstitial"));
  Frames(1);
  EXPECT_EQ(Events("OnInterstitialClicked"), 1);
  Seconds(3.1f);
  ASSERT_TRUE(Shown("AdManager/AdInterstitial")) << "open until it is closed";
  ASSERT_TRUE(Shown("AdManager/AdInterstitial/Close"));
  EXPECT_FALSE(Get<engine::Text>("AdManager/AdInterstitial/Timer")->enabled()) << "the control replaces the count";
  ASSERT_TRUE(Click("AdManager/AdInterstitial/Close"));
  Frames(1);
  EXPECT_FALSE(Shown("AdManager/AdInterstitial"));
  EXPECT_EQ(Events("OnInterstitialClosed"), 1) << "the SDK's own close";
  EXPECT_EQ(Events("OnInterstitialClicked"), 1) << "closing is not a click on the ad";
  Seconds(4);
  EXPECT_EQ(Events("OnInterstitialClosed"), 1) << "the viewer's later close finds it closed";
}

TEST_F(AdPlaceholdersTest, TheMrecOfAnOutcomePanelTakesTheBannersPlaceClearOfTheDrivingControls) {
  EnterMenu();
  Enter("GamePlay");
  Seconds(0.5f);
  Object("Canvas/LevelFailed")->SetActive(true);
  Seconds(0.5f);
  EXPECT_TRUE(Shown("AdManager/AdMrec"));
  EXPECT_FALSE(Shown("AdManager/AdBanner"));
  const auto* layout = Get<engine::RectLayout>("AdManager/AdMrec");
  // Top-right: its lower edge stays above the bottom half, where the touch controls are.
  EXPECT_GE(layout->anchor.y * 720 + layout->position.y - layout->size.y / 2, 360);
  Object("Canvas/LevelFailed")->SetActive(false);
  Seconds(0.5f);
  EXPECT_FALSE(Shown("AdManager/AdMrec"));
  EXPECT_TRUE(Shown("AdManager/AdBanner"));
}

}  // namespace
