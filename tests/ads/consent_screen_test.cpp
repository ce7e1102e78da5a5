/*
 * Runs the consent panel and the offline notice in a live runtime, then checks the active scene,
 * the stored preferences, the log and the application's quit and address records. The first suite
 * builds a small scene through StartConsent, which fixes the network state before loading; the
 * second loads the shipped scene and clicks its buttons. Quit requests, opened addresses and
 * reachability outlive a runtime, so a case that starts over within one test resets the
 * application as well as the engine.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_fixture.h"
#include "ads/gdpr.h"
#include "ads/gdpr_with_internet.h"
#include "engine/core/scene_io.h"
#include "platform/app.h"
#include "platform/prefs.h"

namespace {

using engine::Json;
using engine::NetworkReachability;

class ConsentScreenTest : public ads_testing::AdsTest {
 protected:
  // Reachability has to be set before the scene loads: callers check the panel as soon as this
  // returns, with no frame run in between.
  void StartConsent(bool online) {
    engine::Application::SetInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : NetworkReachability::NotReachable);
    WriteScene("Consent", Json::array({
                              {{"name", "Screen"},
                               {"components", Json::array({{{"type", "GDPR"}, {"mainPanel", "Screen/Panel"}}})},
                               {"children", Json::array({{{"name", "Panel"},
                                                          {"components", Json::array({{{"type", "Image"}}})}}})}},
                              {{"name", "Notice"}, {"components", Json::array({{{"type", "GdprWithInternet"}}})}},
                          }));
    WriteScene("MainMenu", Json::array({{{"name", "Menu"}}}));
    WriteScene("SplashScreen", Json::array({{{"name", "Splash"}}}));
    // The order counts, since the yes answer loads by build position: Consent is 0, MainMenu 1 and
    // SplashScreen 2.
    WriteProject({"Consent", "MainMenu", "SplashScreen"});
    StartRuntime();
    ASSERT_TRUE(runtime().LoadSceneImmediately("Consent"));
  }

  // The lookup must find inactive objects too, because tests dereference the result to see that
  // the object is hidden.
  engine::GameObject* Panel() { return engine::scene_io::FindByPath(runtime(), "Screen/Panel", true); }
  engine::GameObject* Notice() { return engine::scene_io::FindByPath(runtime(), "Notice", true); }
  GDPR& Screen() { return *GDPR::instance; }
};

TEST_F(ConsentScreenTest, OnlineStartSkipsThePanelAndGoesToTheSplashAfterThreeSeconds) {
  StartConsent(true);
  EXPECT_FALSE(Panel()->activeSelf());
  // The two waits bracket the delay: at 2.9 seconds the scene has not changed, at 3.1 it has.
  Seconds(2.9f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Consent");
  Seconds(0.2f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SplashScreen");
  // Skipping the panel is not an answer, so neither key may be written.
  EXPECT_FALSE(engine::Prefs::HasKey("result_gdpr"));
  EXPECT_FALSE(engine::Prefs::HasKey("result_gdpr_sdk"));
}

TEST_F(ConsentScreenTest, OfflineStartShowsThePanelAndNeverChecksAgain) {
  StartConsent(false);
  EXPECT_TRUE(Panel()->activeSelf());
  Frames(3);
  EXPECT_TRUE(Notice()->activeSelf());
  EXPECT_EQ(InfoCount("Error. Check internet connection!"), 1u) << "once for the spell, not once a frame";
  engine::Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  // Five seconds outlasts the three-second delay of an online start, so a screen that checked the
  // network again would have reached the splash by now.
  Seconds(5.0f);
  EXPECT_TRUE(Panel()->activeSelf()) << "the panel stays up";
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Consent");
  EXPECT_FALSE(Notice()->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("onceInternet"), 1);
}

TEST_F(ConsentScreenTest, AnswersAreStoredAndLeadOnOrQuit) {
  struct Case {
    void (GDPR::*answer)();
    int stored;
    const char* scene;
    bool quits;
  };
  for (const Case& c : std::vector<Case>{{&GDPR::onYesClick, 1, "MainMenu", false},
                                         {&GDPR::onNoClick, 0, "Consent", true}}) {
    SCOPED_TRACE(c.stored);
    engine_.reset();
    // Clears the quit request and network state left by the previous case; StartConsent then sets
    // the network again.
    engine::Application::ResetForTests();
    StartConsent(false);
    (Screen().*c.answer)();
    Frames(1);
    // The default of -1 tells a stored 0, the no answer, from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("result_gdpr", -1), c.stored);
    EXPECT_EQ(engine::Prefs::GetInt("result_gdpr_sdk", -1), c.stored);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.scene) << "yes loads build position 1";
    EXPECT_EQ(engine::Application::QuitRequested(), c.quits);
  }
}

TEST_F(ConsentScreenTest, NoAnswerIsNotReadBackSoTheNextRunAsksAgain) {
  StartConsent(false);
  Screen().onNoClick();
  Frames(1);
  Restart();
  engine::Application::ResetForTests();
  // Must follow the reset, which puts reachability back to its default. An online start would hide
  // the panel whatever was stored, and the test would show nothing.
  engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
  ASSERT_TRUE(runtime().LoadSceneImmediately("Consent"));
  EXPECT_TRUE(Panel()->activeSelf());
}

TEST_F(ConsentScreenTest, NoticeNeverShowsOnceTheDeviceWasOnline) {
  engine::Prefs::SetInt("onceInternet", 1);
  // The marker is already stored when the notice loads, so it is hidden at once, even offline, and
  // logs nothing in the frames that follow.
  StartConsent(false);
  EXPECT_FALSE(Notice()->activeSelf());
  Frames(2);
  EXPECT_EQ(InfoCount("Error. Check internet connection!"), 0u);
}

TEST_F(ConsentScreenTest, ADamagedOnlineMarkerCountsAsNeverOnline) {
  // A hand-edited store: the notice must not claim "no internet" for good on a device online.
  engine::Prefs::SetInt("onceInternet", 5);
  StartConsent(true);
  Frames(1);
  EXPECT_FALSE(Notice()->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("onceInternet"), 1);
  const auto& lines = log_.Lines();
  // Matching both the key and the bad value keeps unrelated warnings out of the count.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const engine::LogLine& line) {
                            return line.level == engine::LogLevel::Warning &&
                                   line.text.find("\"onceInternet\" 5") != std::string::npos;
                          }),
            1)
      << "reported once, not every frame";
}

TEST_F(ConsentScreenTest, NoticeSurvivesSceneLoadsWhileOffline) {
  StartConsent(false);
  runtime().LoadSceneImmediately("MainMenu");
  // MainMenu holds only its Menu object, so a notice found here was carried over from the consent
  // scene.
  ASSERT_TRUE(Notice());
  EXPECT_TRUE(Notice()->activeSelf());
}

TEST_F(ConsentScreenTest, PrivacyButtonOpensTheSettingsAddress) {
  StartConsent(false);
  // Empties the record so that the single address counted below comes from the button.
  engine::Application::ClearOpenedUrls();
  Screen().onPLClick();
  ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedUrls()[0], engine::Settings::Get(GDPR::kPrivacyPolicySetting));
}

// The shipped scene: its buttons are wired to the screen and it carries the ad manager.
class ShippedConsentSceneTest : public ads_testing::AdsTest {};

TEST_F(ShippedConsentSceneTest, LoadsCleanlyAndItsButtonsAnswer) {
  struct Case {
    const char* button;
    bool quits;
    const char* url;
  };
  for (const Case& c : std::vector<Case>{{"Canvas/ConsentScreen/Panel/NoBtn", true, nullptr},
                                         {"Canvas/ConsentScreen/Panel/PrivacyBtn", false, "privacy_policy_url"}}) {
    SCOPED_TRACE(c.button);
    engine_.reset();
    engine::Application::ResetForTests();
    engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
    StartRuntime(false);
    // Drops startup messages, so the counts below cover only the loading of the scene.
    log_.Clear();
    ASSERT_TRUE(runtime().LoadSceneImmediately("Consent"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
    ASSERT_TRUE(AdManager::instance);
    EXPECT_TRUE(AdManager::instance->notLoad);
    engine::GameObject* button = engine::scene_io::FindByPath(runtime(), c.button, true);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(engine::Application::QuitRequested(), c.quits);
    if (c.url) {
      ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
      EXPECT_EQ(engine::Application::OpenedUrls()[0], engine::Settings::Get(c.url));
    }
  }
}

}  // namespace
