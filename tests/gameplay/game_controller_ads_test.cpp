#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "game/game_module.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "state/save_data.h"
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

// Resuming from the pause brings an interstitial over the level: the countdown, the physics
// and the sound stop under it, and come back as they were once it closes. A pause taken under
// the ad stays a pause; with remove-ads bought nothing covers the level, so nothing holds it.
TEST_F(ControllerAdsTest, ALevelHoldsStillUnderAFullScreenAdAndGoesOnWhenItCloses) {
  struct Case {
    const char* name;
    bool removeAds;
    bool pauseUnderTheAd;
  };
  for (const Case& k : std::vector<Case>{{"held", false, false}, {"paused under it", false, true}, {"remove-ads", true, false}}) {
    SCOPED_TRACE(k.name);
    game::ResetForNewRun();
    Restart();
    game::RegisterTypes();
    engine::Settings::Set("ad_sim.interstitial.close_after", "-1");  // only the close control closes it
    engine::CreateGameObject("Ads")->AddComponent<AdManager>();
    KRT_GameController& c = StartLevel(16);  // its countdown runs from the start
    if (k.removeAds) {
      if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
      SaveData::Instance->RemoveAds = true;
    }
    Seconds(1.5f);
    c.PauseGame();
    c.ResumeGame();
    sdk::ads::AdSdk& sdk = sdk::ads::AdSdk::Get();
    ASSERT_TRUE(sdk.IsShowing(sdk::ads::AdType::kInterstitial));
    const float left = c.LevelTime;
    Seconds(7);
    if (k.removeAds) {
      EXPECT_FALSE(c.HeldByAd());
      EXPECT_LT(c.LevelTime, left - 5) << "the countdown runs on";
      continue;
    }
    EXPECT_TRUE(c.HeldByAd());
    EXPECT_EQ(c.LevelTime, left) << "no second of the countdown under the ad";
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::AudioListener::pause());
    if (k.pauseUnderTheAd) c.PauseGame();
    ASSERT_TRUE(sdk.SimulateClose(sdk::ads::AdType::kInterstitial));
    Frames(1);
    EXPECT_FALSE(c.HeldByAd());
    EXPECT_EQ(c.Paused(), k.pauseUnderTheAd);
    EXPECT_EQ(engine::Time::timeScale(), k.pauseUnderTheAd ? 0 : 1);
    EXPECT_EQ(engine::AudioListener::pause(), k.pauseUnderTheAd);
    Seconds(2.1f);
    EXPECT_EQ(c.LevelTime < left, !k.pauseUnderTheAd) << "the countdown goes on only out of the pause";
  }
}

// The way to the menu from the pause panel asks for an interstitial while its loading wait
// runs: the level's sound holds under the ad, but its time does not, or the wait would never end.
TEST_F(ControllerAdsTest, TheWayOutHoldsOnlyTheSoundUnderAFullScreenAd) {
  engine::Settings::Set("ad_sim.interstitial.close_after", "-1");
  engine::Settings::Set("ad_sim.view_seconds", "1");  // closable well within the 4 s wait
  engine::CreateGameObject("Ads")->AddComponent<AdManager>();
  KRT_GameController& c = StartLevel(16);
  Seconds(1.5f);
  c.PauseGame();
  c.MainMenu();
  Frames(1);
  sdk::ads::AdSdk& sdk = sdk::ads::AdSdk::Get();
  ASSERT_TRUE(sdk.IsShowing(sdk::ads::AdType::kInterstitial));
  EXPECT_TRUE(c.HeldByAd());
  EXPECT_TRUE(engine::AudioListener::pause()) << "no level sound under the ad";
  EXPECT_EQ(engine::Time::timeScale(), 1) << "the loading wait runs on";
  Seconds(1.5f);
  ASSERT_TRUE(sdk.SimulateClose(sdk::ads::AdType::kInterstitial));
  Frames(1);
  EXPECT_FALSE(c.HeldByAd());
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(engine::Time::timeScale(), 1);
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
