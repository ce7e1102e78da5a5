/*
 * Plays levels with and without an AdManager in the scene and reads the simulated ad SDK's call
 * record afterwards. The first test creates the manager before the level starts, since requests
 * are made from the level start onwards. The second leaves it out and expects the level to run to
 * its win panel.
 */
#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "gameplay/gameplay_scene_fixture.h"
#include "sdk/ads/ad_codes.h"
#include "sdk/ads/ad_sdk.h"

namespace {

using testing_support::GameplaySceneTest;

class ControllerAdsTest : public GameplaySceneTest {
 protected:
  // Filters the SDK's calls by the name "show" and keeps their order, so a comparison with a fixed
  // list also catches an extra, missing or swapped show.
  std::vector<int> ShownStyles() const {
    std::vector<int> styles;
    for (const auto& call : sdk::ads::AdSdk::Get().calls()) {
      if (call.name == "show") styles.push_back(call.args["style"].get<int>());
    }
    return styles;
  }
};

TEST_F(ControllerAdsTest, RequestsReachTheManagerInTheOrderMade) {
  engine::CreateGameObject("Ads")->AddComponent<AdManager>();
  ASSERT_TRUE(AdManager::instance);
  KRT_GameController& c = StartLevel(2);
  Seconds(1.5f);  // the simulated SDK has loaded its ads
  c.PauseGame();
  c.ResumeGame();
  Frames(1);
  c.RetryLevel();
  EXPECT_TRUE(Shown(c.Game_Elements.LoadingScreen)) << "the step after the request runs at once";
  using namespace sdk::ads;
  EXPECT_EQ(ShownStyles(), (std::vector<int>{ShowStyle::kBannerTop, ShowStyle::kInterstitial, ShowStyle::kInterstitial}));
}

// Level 16 starts with the scene, so no Init is needed, and a single completed task wins it.
TEST_F(ControllerAdsTest, WithoutAManagerTheLevelStartsAndEndsAsUsual) {
  KRT_GameController& c = StartLevel(16);
  c.ResumeGame();
  GameManager::Instance().TaskComplete();
  Seconds(4);
  EXPECT_TRUE(Shown(c.Game_Elements.LevelComplete));
  EXPECT_EQ(sdk::ads::AdSdk::Find(), nullptr) << "nobody asked for ads";
}

}  // namespace
