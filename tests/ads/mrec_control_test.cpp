/*
 * Checks that a panel carrying MrecControl swaps the banner for the mrec when it opens and swaps
 * them back when it closes. The fixture loads two inactive panels, with or without an ad manager,
 * lets the first ads settle and remembers how many SDK calls were made by then. Tests toggle the
 * panels and compare the later placement requests with the order they expect.
 */
#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "ads/krt_ads_manager.h"
#include "ads/mrec_control.h"
#include "engine/core/scene_io.h"

namespace {

using engine::Json;

// A manager plus two hidden panels carrying MrecControl.
class MrecControlTest : public ads_testing::AdsTest {
 protected:
  void StartWithPanels(bool withManager) {
    Json objects = withManager ? ManagerScene() : Json::array();
    for (const char* name : {"PanelA", "PanelB"}) {
      objects.push_back({{"name", name}, {"active", false}, {"components", Json::array({{{"type", "MrecControl"}}})}});
    }
    WriteScene("Menu", objects);
    StartRuntime();
    ASSERT_TRUE(runtime().LoadSceneImmediately("Menu"));
    SettleAds();
    // Find() may return null, which is the expected state without a manager, so the mark then
    // stays at 0.
    if (auto* sdk = sdk::ads::AdSdk::Find()) first_ = sdk->calls().size();
  }
  engine::GameObject* Panel(const char* name) { return engine::scene_io::FindByPath(runtime(), name, true); }
  // The placement requests made since the panels were set up.
  std::vector<std::string> Requests() const {
    // Other SDK calls are left out, so the comparison covers just the showing and hiding of ads,
    // in call order.
    std::vector<std::string> out;
    for (const std::string& name : CallNamesFrom(first_)) {
      if (name == "showMrecView" || name == "hideMrecView" || name == "show" || name == "hide") out.push_back(name);
    }
    return out;
  }
  size_t first_ = 0;
};

TEST_F(MrecControlTest, OpeningAndClosingTwiceSwapsBannerAndMrecEachTime) {
  StartWithPanels(true);
  for (int i = 0; i < 2; ++i) {
    Panel("PanelA")->SetActive(true);
    Seconds(0.5f);
    EXPECT_TRUE(sdk().IsShowing(sdk::ads::AdType::kMrec));
    EXPECT_FALSE(sdk().IsShowing(sdk::ads::AdType::kBanner));
    Panel("PanelA")->SetActive(false);
    Seconds(0.5f);
    EXPECT_FALSE(sdk().IsShowing(sdk::ads::AdType::kMrec));
    EXPECT_TRUE(sdk().IsShowing(sdk::ads::AdType::kBanner));
  }
  // One open and close: the mrec is requested before the banner is hidden, and hidden before the
  // banner is shown again.
  const std::vector<std::string> once = {"showMrecView", "hide", "hideMrecView", "show"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(Requests(), twice);
  EXPECT_EQ(sdk().calls().back().args, (Json{{"style", 4}, {"placement", "default"}})) << "the banner comes back on top";
}

TEST_F(MrecControlTest, FirstOfTwoOpenPanelsToCloseBringsTheBannerBack) {
  StartWithPanels(true);
  Panel("PanelA")->SetActive(true);
  Panel("PanelB")->SetActive(true);
  // Open panels are not counted: closing A takes the mrec away although B is still open.
  Panel("PanelA")->SetActive(false);
  Seconds(0.5f);
  EXPECT_TRUE(Panel("PanelB")->activeSelf());
  EXPECT_FALSE(sdk().IsShowing(sdk::ads::AdType::kMrec));
  EXPECT_TRUE(sdk().IsShowing(sdk::ads::AdType::kBanner));
}

TEST_F(MrecControlTest, WithoutAManagerNothingIsRequested) {
  StartWithPanels(false);
  Panel("PanelA")->SetActive(true);
  Panel("PanelA")->SetActive(false);
  EXPECT_EQ(sdk::ads::AdSdk::Find(), nullptr);
}

TEST_F(MrecControlTest, OfferWallFacadePassesNothingOn) {
  StartWithPanels(true);
  KRT_AdsManager::ShowRewardedVideo(3, "Rewarded Video");
  KRT_AdsManager::HideBanner();
  // Long enough for a delayed request to turn up as well.
  Seconds(6.0f);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(CallCount("show", {{"style", sdk::ads::ShowStyle::kRewardedVideo}}), 0u);
}

}  // namespace
