/*
 * Drives the ad manager against a simulated ad SDK and checks the calls it makes, the log lines it
 * writes for SDK events and the state it keeps. A test usually starts the manager with settings
 * that pick the simulated outcome, then runs frames or seconds so that pending events arrive
 * before anything is checked. Calls are read back from the SDK's own record by name and arguments,
 * log lines by their text. The manager has to be started before the record is read, ads have to
 * settle before a show can succeed, and counts are taken before the measured action because set-up
 * makes calls too.
 */
#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "platform/app.h"
#include "platform/time.h"

namespace {

using ads_testing::AdsTest;
using engine::Json;
namespace AdType = sdk::ads::AdType;
namespace ShowStyle = sdk::ads::ShowStyle;

class AdManagerTest : public AdsTest {};

// The record is compared from its first entry, so this pins the order as well as the arguments: a
// call added, dropped or moved within the list shifts the rest and fails.
TEST_F(AdManagerTest, SetUpCallsTheSdkInItsOrderThenLoadsEachType) {
  StartWithManager();
  struct Expected {
    const char* name;
    Json args;
  };
  // The adTypes values combine as bits: 15 is 1 + 2 + 4 + 8, the four types that are cached one by
  // one at the end. subscribe stands ahead of initialize and the cache requests, so the handlers
  // are in place before any load begins.
  const std::vector<Expected> expected = {
      {"setUserId", {{"userId", "1"}}},
      {"setUserAge", {{"age", 18}}},
      {"setCustomFilter", {{"name", "user_gender"}, {"value", 1}}},
      {"resetCustomFilter", {{"name", "user_gender"}}},
      {"setExtraData", {{"key", "attribution_id"}, {"value", "1"}}},
      {"resetExtraData", {{"key", "attribution_id"}}},
      {"setBannerRotation", {{"left", -110}, {"right", 90}}},
      {"setLocationTracking", {{"enabled", false}}},
      {"muteVideosIfCallsMuted", {{"enabled", true}}},
      {"setChildDirectedTreatment", {{"enabled", false}}},
      {"setTriggerOnLoadedOnPrecache", {{"adTypes", 1}, {"enabled", true}}},
      {"disableNetwork", {{"network", "vungle"}, {"adTypes", 15}}},
      {"disableNetwork", {{"network", "yandex"}, {"adTypes", 2}}},
      {"setAutoCache", {{"adTypes", 1}, {"enabled", true}}},
      {"setAutoCache", {{"adTypes", 4}, {"enabled", true}}},
      {"setAutoCache", {{"adTypes", 2}, {"enabled", true}}},
      {"setAutoCache", {{"adTypes", 8}, {"enabled", true}}},
      {"subscribe", Json::object()},
      {"initialize", {{"appKeyValid", true}, {"adTypes", 15}}},
      {"cache", {{"adTypes", 2}}},
      {"cache", {{"adTypes", 4}}},
      {"cache", {{"adTypes", 1}}},
      {"cache", {{"adTypes", 8}}},
  };
  const auto& calls = sdk().calls();
  // Further calls may follow the listed ones. A shorter record has to stop the test here, because
  // the loop below would index past its end.
  ASSERT_GE(calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].name, expected[i].name) << "call " << i;
    EXPECT_EQ(calls[i].args, expected[i].args) << "call " << i << " " << expected[i].name;
  }
}

TEST_F(AdManagerTest, AppKeyComesFromTheSettingAndStaysOutOfTheConsentLog) {
  // Has the form the shipped key is held to, 48 lower-case hex digits, and is long enough not to
  // turn up in a log line by chance.
  const std::string key = "00112233445566778899aabbccddeeff0011223344556677";
  StartWithManager({{"ad_sdk_app_key", key}});
  EXPECT_EQ(manager().AppKey, key);
  manager().RequestConsentInfoUpdate();
  EXPECT_EQ(InfoCount(ConsentLine("RequestInfoUpdate() method called")), 1u);
  // Built as the whole text of the line, so a further field among the parameters, the key
  // included, would break the match.
  const std::string params = std::string("init params: ") +
                             R"({"mustBeUnderAgeOfConsent":false,"sdk":")" + sdk::ads::AdSdk::kSdkName +
                             R"(","sdkVersion":")" + sdk::ads::AdSdk::kNativeSdkVersion + R"("})";
  EXPECT_EQ(InfoCount(ConsentLine(params)), 1u);
  for (const engine::LogLine& line : log_.Lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
  SettleAds();
  EXPECT_EQ(InfoCount(ConsentLine("OnConsentInfoUpdateSucceeded event triggered.")), 1u);
}

TEST_F(AdManagerTest, ShippedAppKeyIsAWellFormedKey) {
  StartRuntime(false);
  // The test passes in no key of its own, so the value read is the one the project's settings
  // hold.
  const std::string key = engine::Settings::Get(AdManager::kAppKeySetting);
  ASSERT_EQ(key.size(), 48u);
  for (char c : key) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << key;
}

TEST_F(AdManagerTest, InitialisationLogsItsErrorsAndTheDiagnostics) {
  // Set before the manager starts, because set-up initialises the SDK at once and the missing
  // network has to be known by then. Initialisation still finishes offline and carries the problem
  // in its error list.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  StartWithManager();
  SettleAds();
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnInitializationFinished(errors:[no network connection; ads load once online])")),
            1u);
  // The network lists reflect the set-up calls: the network disabled for adTypes 2 is absent for
  // the banner but present for the interstitial, and the one disabled for adTypes 15 is absent
  // from both.
  for (const char* diagnostic :
       {"isAutoCacheEnabled() for banner: True", "isInitialized() for banner: True", "getUserId(): 1",
        "getNetworks() for banner: house, brightline, northwind",
        "getNetworks() for interstitial: house, yandex, brightline, northwind"}) {
    EXPECT_EQ(InfoCount(AdLine(diagnostic)), 1u) << diagnostic;
  }
}

// The counts are exactly one. Set-up both switches automatic caching on and asks for a load of
// each type, and the two together must not load an ad twice or report it twice.
TEST_F(AdManagerTest, OnlineInitialisationLogsAnEmptyErrorList) {
  StartWithManager();
  SettleAds();
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnInitializationFinished(errors:[])")), 1u);
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnBannerLoaded(int height:50, bool precache:False)")), 1u);
  EXPECT_EQ(InfoCount(AdLine("0.35")), 1u) << "banner eCPM line";
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnInterstitialLoaded(bool isPrecache:False)")), 1u);
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnRewardedVideoLoaded(bool isPrecache:False)")), 1u);
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnMrecLoaded(bool isPrecache:False)")), 1u);
}

TEST_F(AdManagerTest, ManagerSurvivesSceneLoadsAndKeepsTheScreenAwake) {
  StartWithManager();
  EXPECT_EQ(engine::Application::SleepTimeout(), engine::Application::kSleepNever);
  // Kept as an address: after the scene load the instance has to be this same object, not a new
  // manager that took its place.
  AdManager* first = AdManager::instance.get();
  runtime().LoadSceneImmediately("Other");
  EXPECT_EQ(AdManager::instance.get(), first);
}

// Three states of the interstitial: a full ad is shown, a precached one is held back although it
// is there, and with a fill of 0 there is nothing to show. The rewarded video differs, since a
// precached one is shown.
TEST_F(AdManagerTest, InterstitialShownOnlyWhenLoadedAndNotPrecache) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    size_t shows;
  };
  const std::vector<Case> cases = {
      {"loaded", {}, 1},
      {"precache", {{"ad_sim.interstitial.precache", "true"}}, 0},
      {"no fill", {{"ad_sim.interstitial.fill", "0"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The later cases expect no show calls after a first case that made one, so this start has to
    // begin a fresh call record as well as a new manager.
    StartWithManager(c.settings);
    SettleAds();
    // Set-up has already asked for this type, so the check after the request compares with this
    // count and not with zero.
    const size_t cachesBefore = CallCount("cache", {{"adTypes", AdType::kInterstitial}});
    manager().ShowInterstitial();
    EXPECT_EQ(CallCount("show", {{"style", ShowStyle::kInterstitial}}), c.shows);
    EXPECT_EQ(CallCount("cache", {{"adTypes", AdType::kInterstitial}}), cachesBefore)
        << "automatic caching is on, so no load is asked for";
  }
}

TEST_F(AdManagerTest, InterstitialLoadIsAskedForWhenAutomaticCachingIsOff) {
  StartWithManager({{"ad_sim.interstitial.fill", "0"}});
  SettleAds();
  // Switched off after the load has failed, so the request finds neither an ad nor automatic
  // caching and the manager has to ask for the load itself.
  sdk().SetAutoCache(AdType::kInterstitial, false);
  const size_t before = CallCount("cache", {{"adTypes", AdType::kInterstitial}});
  manager().ShowInterstitial();
  EXPECT_EQ(CallCount("cache", {{"adTypes", AdType::kInterstitial}}), before + 1);
}

TEST_F(AdManagerTest, RewardedVideoNotReadyNeverRunsTheCallback) {
  StartWithManager({{"ad_sim.rewarded.fill", "0"}});
  SettleAds();
  const size_t cachesBefore = CallCount("cache", {{"adTypes", AdType::kRewardedVideo}});
  int rewards = 0;
  manager().ShowRewardedVideo([&rewards] { ++rewards; });
  // Far longer than a video runs, as other tests see one finish within six seconds, so a reward
  // that came late would still be counted.
  Seconds(20.0f);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(CallCount("show", {{"style", ShowStyle::kRewardedVideo}}), 0u);
  EXPECT_EQ(CallCount("cache", {{"adTypes", AdType::kRewardedVideo}}), cachesBefore);
  // Nothing is left pending, so a video that loads later cannot pay out for this request.
  EXPECT_FALSE(manager().RewardedCallBack);
}

TEST_F(AdManagerTest, RewardGivenOnceOnFinishAndNotAgainOnASecondFinish) {
  StartWithManager({{"ad_sim.reward.amount", "50"}, {"ad_sim.reward.currency", "cash"}});
  SettleAds();
  int rewards = 0;
  manager().ShowRewardedVideo([&rewards] { ++rewards; });
  // Takes the video past its five-second view time, so both the finish and the close have been
  // delivered.
  Seconds(6.0f);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(manager().RewardedCallBack);
  const std::string finished = AdLine("[Callback] OnRewardedVideoFinished(double amount:50, string name:cash)");
  EXPECT_EQ(InfoCount(finished), 1u);
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnRewardedVideoClosed(bool finished:True)")), 1u);
  // Another video shown past the manager finishes too: only its line is written.
  Seconds(1.5f);
  // Goes straight to the SDK, so the manager stores no new callback and its finish handler runs
  // with none. The pause before it gives automatic caching time to load the next video.
  ASSERT_TRUE(sdk().Show(ShowStyle::kRewardedVideo));
  Seconds(6.0f);
  EXPECT_EQ(InfoCount(finished), 2u);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, PrecacheRewardedVideoIsStillShownAndRewards) {
  StartWithManager({{"ad_sim.rewarded.precache", "true"}});
  SettleAds();
  // Confirms that the setting took effect; with an ordinary video the test would pass without
  // proving anything about precached ones.
  ASSERT_TRUE(sdk().IsPrecache(AdType::kRewardedVideo));
  int rewards = 0;
  manager().ShowRewardedVideo([&rewards] { ++rewards; });
  EXPECT_EQ(CallCount("show", {{"style", ShowStyle::kRewardedVideo}}), 1u);
  Seconds(6.0f);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, VideoClosedEarlyKeepsTheCallbackUntilReplaced) {
  StartWithManager({{"ad_sim.rewarded.closed_early", "true"}});
  SettleAds();
  // Names instead of a counter, because the last check has to tell which of the two callbacks ran.
  std::vector<std::string> rewarded;
  manager().ShowRewardedVideo([&rewarded] { rewarded.push_back("first"); });
  Seconds(6.0f);
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnRewardedVideoClosed(bool finished:False)")), 1u);
  EXPECT_TRUE(rewarded.empty());
  EXPECT_TRUE(manager().RewardedCallBack) << "still pending";
  std::string error;
  // Changed on the running simulation: a restart would bring a new manager and lose the pending
  // callback this test is about.
  ASSERT_TRUE(sdk().Configure("rewarded.closed_early", "false", error));
  Seconds(1.5f);
  // Takes the place of the first callback, so a request whose video was closed early is not paid
  // by a later video.
  manager().ShowRewardedVideo([&rewarded] { rewarded.push_back("second"); });
  Seconds(6.0f);
  EXPECT_EQ(rewarded, std::vector<std::string>{"second"});
}

TEST_F(AdManagerTest, NotLoadedPanelHidesAfterThreeRealSeconds) {
  StartWithManager();
  engine::GameObject* panel = engine::GameObject::Find("Ads/NotLoaded");
  ASSERT_EQ(panel, nullptr) << "hidden when the manager is enabled";
  // Stops game time, so the panel can only hide if its wait runs on real time.
  engine::Time::set_timeScale(0);
  manager().setNotLoaded(true);
  // Taken from the manager's own reference, since looking it up by path gave nothing while it was
  // hidden.
  engine::GameObject* shown = manager().notLoad.get();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->activeSelf());
  // Checks the limit from both sides: 2.5 s is short of the three seconds, and 2.5 + 1.0 = 3.5 s
  // is past them.
  Seconds(2.5f);
  EXPECT_TRUE(shown->activeSelf());
  Seconds(1.0f);
  EXPECT_FALSE(shown->activeSelf());
}

TEST_F(AdManagerTest, NotLoadedPanelUnassignedChangesNothing) {
  StartWithManager({}, false);
  EXPECT_FALSE(manager().notLoad);
  manager().setNotLoaded(true);
  // Runs past the three seconds after which the panel would hide, so a delayed step would also
  // have met the empty reference.
  Seconds(4.0f);
  EXPECT_FALSE(manager().notLoad);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(AdManagerTest, ConsentFormShownOnlyOnceLoadedAndNotAfterDismissal) {
  StartWithManager();
  Frames(2);  // the consent handlers are subscribed at scene start
  manager().ShowConsentForm();
  EXPECT_EQ(InfoCount(ConsentLine("ShowConsentForm() method called")), 1u);
  // The request is logged even though there is no form yet; the call record shows that it went no
  // further.
  EXPECT_EQ(CallCount("showConsentForm"), 0u);

  manager().LoadConsentForm();
  SettleAds();
  EXPECT_EQ(InfoCount(ConsentLine("OnConsentFormLoadSucceeded event triggered.")), 1u);
  ASSERT_TRUE(manager()._consentForm);
  manager().ShowConsentForm();
  EXPECT_EQ(CallCount("showConsentForm"), 1u);
  Seconds(6.0f);
  EXPECT_EQ(InfoCount(ConsentLine("OnConsentFormDismissed event triggered.")), 1u);
  // Dismissal clears the stored form, so one load allows one showing and the next request makes no
  // SDK call.
  EXPECT_FALSE(manager()._consentForm);
  manager().ShowConsentForm();
  EXPECT_EQ(CallCount("showConsentForm"), 1u);
}

TEST_F(AdManagerTest, ConsentFailuresAreLoggedWithTheirCause) {
  struct Case {
    std::pair<std::string, std::string> setting;
    // The manager operation that provokes the failure, called on the new manager of each case.
    void (AdManager::*operation)();
    const char* line;
  };
  // The third case needs no broken form. With consent already obtained none is due, and the
  // load-and-show request reports that through the dismissed event, with an error attached.
  const std::vector<Case> cases = {
      {{"ad_sim.consent.form_load_error", "FORM_CACHING_FAILED"},
       &AdManager::LoadConsentForm,
       "OnConsentFormLoadFailed event triggered. Cause: FORM_CACHING_FAILED"},
      {{"ad_sim.consent.info_update_error", "SERVER"},
       &AdManager::RequestConsentInfoUpdate,
       "OnConsentInfoUpdateFailed event triggered. Cause: SERVER"},
      {{"ad_sim.consent.status", "OBTAINED"},
       &AdManager::LoadAndShowConsentForm,
       "OnConsentFormDismissed event triggered. Error: FORM_PRESENTATION_NOT_REQUIRED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    StartWithManager({c.setting});
    // Without these frames the consent handlers would not be subscribed yet and the outcome would
    // go unlogged.
    Frames(2);
    (manager().*c.operation)();
    SettleAds();
    EXPECT_EQ(InfoCount(ConsentLine(c.line)), 1u);
  }
}

// NOT_REQUIRED leaves the flag set just as REQUIRED does, so a status that merely lets ads run is
// not enough.
TEST_F(AdManagerTest, SetGaidClearsItsFlagOnlyOnceConsentIsObtained) {
  struct Case {
    const char* status;
    bool flag;
  };
  for (const Case& c : std::vector<Case>{{"REQUIRED", true}, {"NOT_REQUIRED", true}, {"OBTAINED", false}}) {
    SCOPED_TRACE(c.status);
    StartWithManager({{"ad_sim.consent.status", c.status}});
    manager().SetGaid();
    EXPECT_EQ(manager().isgetGaid, c.flag);
  }
}

TEST_F(AdManagerTest, ConsentStatusIsLoggedByName) {
  StartWithManager({{"ad_sim.consent.status", "NOT_REQUIRED"}});
  manager().GetConsentStatus();
  EXPECT_EQ(InfoCount(ConsentLine("GetConsentStatus() method called, status: NOT_REQUIRED")), 1u);
}

TEST_F(AdManagerTest, SecondManagerGoesAndTakesItsHandlersAndTheBannerWithIt) {
  StartWithManager();
  SettleAds();
  AdManager* first = AdManager::instance.get();
  // The first manager's own subscribe is already in the record.
  const size_t subscribesBefore = CallCount("subscribe");
  runtime().LoadSceneImmediately("Game");  // the scene entered again brings a second manager
  // Lets the duplicate finish going before objects and calls are counted.
  Frames(2);
  EXPECT_EQ(AdManager::instance.get(), first);
  EXPECT_EQ(engine::FindObjectsOfType<AdManager>().size(), 1u);
  EXPECT_EQ(CallCount("subscribe"), subscribesBefore + 1) << "the duplicate repeated the set-up";
  EXPECT_EQ(CallCount("destroy", {{"adTypes", AdType::kBanner}}), 1u);
  // One unsubscribe and no more: the duplicate's handlers go, while those of the first manager
  // have to stay attached.
  EXPECT_EQ(CallCount("unsubscribe"), 1u);

  // Its handlers went with it, so each event is logged once.
  log_.Clear();
  // The banner was destroyed along with the duplicate, so it is asked for anew and given time to
  // load. Two sets of handlers would log the showing twice.
  first->ShowBannerTop();
  Seconds(2.0f);
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnBannerShown()")), 1u);
}

TEST_F(AdManagerTest, ManagerObjectGoingDestroysTheBanner) {
  StartWithManager();
  engine::Destroy(&manager().gameObject());
  // The destruction is given a frame to take effect before its results are checked.
  Frames(1);
  EXPECT_FALSE(AdManager::instance);
  EXPECT_EQ(CallCount("destroy", {{"adTypes", AdType::kBanner}}), 1u);
}

TEST_F(AdManagerTest, RequestsReachTheSdkWithTheirCodes) {
  struct Case {
    void (AdManager::*request)();
    const char* call;
    Json args;
  };
  // The codes are written out as numbers instead of the SDK's named constants, so a changed
  // constant fails here too.
  const std::vector<Case> cases = {
      {&AdManager::ShowBannerTop, "show", {{"style", 4}, {"placement", "default"}}},
      {&AdManager::ShowBannerBottom, "show", {{"style", 2}, {"placement", "default"}}},
      {&AdManager::ShowBannerLeft, "show", {{"style", 8}, {"placement", "default"}}},
      {&AdManager::ShowBannerRight, "show", {{"style", 16}, {"placement", "default"}}},
      {&AdManager::HideBanner, "hide", {{"adTypes", 2}}},
      {&AdManager::ShowBannerView, "showBannerView", {{"y", -1}, {"x", -2}, {"placement", "default"}}},
      {&AdManager::HideBannerView, "hideBannerView", Json::object()},
      {&AdManager::ShowMrecView, "showMrecView", {{"y", -1}, {"x", -3}, {"placement", "default"}}},
      {&AdManager::HideMrecView, "hideMrecView", Json::object()},
      {&AdManager::RevokeConsent, "revokeConsent", Json::object()},
      {&AdManager::LogEvent,
       "logEvent",
       {{"event", "test_event"},
        {"parameters", {{"test_key_1", 42}, {"test_key_2", "test_value"}}},
        {"services", 15}}},
  };
  // One manager serves all the cases and its record keeps growing, which is why each check looks
  // for a rise of one.
  StartWithManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const size_t before = CallCount(c.call, c.args);
    (manager().*c.request)();
    EXPECT_EQ(CallCount(c.call, c.args), before + 1);
  }
  // Still set after the list has both shown and hidden the banner view: hiding does not clear it.
  EXPECT_TRUE(manager().bannerView);
}

TEST_F(AdManagerTest, PurchaseValidationSendsTheSampleAndLogsTheOutcome) {
  StartWithManager();
  manager().ValidateInAppPurchase();
  // Read straight after the request, while it is still the last entry. The reference points into
  // the SDK's record, so the fields are checked before the frames below can let the record grow.
  const Json& purchase = sdk().calls().back().args;
  EXPECT_EQ(sdk().calls().back().name, "validatePlayStorePurchase");
  EXPECT_EQ(purchase["type"], "SUBSCRIPTION");
  EXPECT_EQ(purchase["price"], "1.99");
  EXPECT_EQ(purchase["currency"], "USD");
  EXPECT_EQ(purchase["purchaseTimestamp"], 793668600);
  EXPECT_EQ(purchase["sku"], "sku");
  EXPECT_EQ(purchase["signature"], "signature");
  EXPECT_EQ(purchase["additionalParameters"], (Json{{"key1", "value1"}, {"key2", "value2"}}));
  // The outcome arrives as an event on a later frame, not from the call itself.
  Frames(2);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info,
                            AdLine("[Callback] OnInAppPurchaseValidationSucceeded(string json:\n")));
}

TEST_F(AdManagerTest, RevenueIsLoggedAsIndentedJson) {
  StartWithManager();
  SettleAds();
  manager().ShowInterstitial();
  Frames(2);
  EXPECT_EQ(InfoCount(AdLine("[Callback] OnInterstitialShown()")), 1u);
  // Matching as far as the first field name pins the line break, the two-space indent and
  // networkName coming first, and leaves open which network paid.
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, AdLine("[Callback] OnAdRevenueReceived({\n  \"networkName\": ")));
}

// Each SDK event staged through the simulation, and the line the manager writes for it.
TEST_F(AdManagerTest, EveryAdEventIsLoggedWithItsHandlersText) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> settings;
    // Runs once the ads have settled. It is a plain function pointer, so the lambdas below must
    // not capture anything.
    void (*act)(AdManager&, sdk::ads::AdSdk&);
    const char* line;
  };
  auto none = [](AdManager&, sdk::ads::AdSdk&) {};
  // One full-screen ad at a time: the interstitial with the views, or the rewarded video alone.
  auto showAll = [](AdManager& m, sdk::ads::AdSdk&) {
    m.ShowInterstitial();
    m.ShowBannerTop();
    m.ShowMrecView();
  };
  auto clickAll = [](AdManager& m, sdk::ads::AdSdk& s) {
    m.ShowInterstitial();
    m.ShowBannerTop();
    m.ShowMrecView();
    for (int i = 0; i < 3; ++i) s.Update();  // deliver the shows
    for (int type : {AdType::kInterstitial, AdType::kBanner, AdType::kMrec}) s.SimulateClick(type);
  };
  // No callback is needed, as these cases look only at log lines; the manager has to accept a null
  // one.
  auto showRewarded = [](AdManager& m, sdk::ads::AdSdk&) { m.ShowRewardedVideo(nullptr); };
  auto clickRewarded = [](AdManager& m, sdk::ads::AdSdk& s) {
    m.ShowRewardedVideo(nullptr);
    for (int i = 0; i < 3; ++i) s.Update();
    s.SimulateClick(AdType::kRewardedVideo);
  };
  // Staged for all four types at once, though each row looks for the line of one type. The same
  // holds for the two lists below.
  const std::vector<std::pair<std::string, std::string>> noFill = {{"ad_sim.interstitial.fill", "0"},
                                                                  {"ad_sim.rewarded.fill", "0"},
                                                                  {"ad_sim.banner.fill", "0"},
                                                                  {"ad_sim.mrec.fill", "0"}};
  // An expiry of 1 runs out within the waits of the loop, so these rows need no action.
  const std::vector<std::pair<std::string, std::string>> expire = {{"ad_sim.interstitial.expiry", "1"},
                                                                 {"ad_sim.rewarded.expiry", "1"},
                                                                 {"ad_sim.banner.expiry", "1"},
                                                                 {"ad_sim.mrec.expiry", "1"}};
  // Loading still succeeds here. It has to, because the manager does not request an interstitial
  // or a rewarded video that is not loaded, and the failure would never come.
  const std::vector<std::pair<std::string, std::string>> failShow = {{"ad_sim.interstitial.show_fails", "true"},
                                                                   {"ad_sim.rewarded.show_fails", "true"},
                                                                   {"ad_sim.banner.show_fails", "true"},
                                                                   {"ad_sim.mrec.show_fails", "true"}};
  // In the row with close_after at 0, the simulation closes the interstitial by itself within the
  // six seconds run below.
  const std::vector<Case> cases = {
      {noFill, none, "[Callback] OnInterstitialFailedToLoad()"},
      {noFill, none, "[Callback] OnRewardedVideoFailedToLoad()"},
      {noFill, none, "[Callback] OnBannerFailedToLoad()"},
      {noFill, none, "[Callback] OnMrecFailedToLoad()"},
      {expire, none, "[Callback] OnInterstitialExpired()"},
      {expire, none, "[Callback] OnRewardedVideoExpired()"},
      {expire, none, "[Callback] OnBannerExpired()"},
      {expire, none, "[Callback] OnMrecExpired()"},
      {failShow, showAll, "[Callback] OnInterstitialShowFailed()"},
      {failShow, showRewarded, "[Callback] OnRewardedVideoShowFailed()"},
      {failShow, showAll, "[Callback] OnBannerShowFailed()"},
      {failShow, showAll, "[Callback] OnMrecShowFailed()"},
      {{}, showRewarded, "[Callback] OnRewardedVideoShown()"},
      {{}, showAll, "[Callback] OnMrecShown()"},
      {{}, clickAll, "[Callback] OnInterstitialClicked()"},
      {{}, clickRewarded, "[Callback] OnRewardedVideoClicked()"},
      {{}, clickAll, "[Callback] OnBannerClicked()"},
      {{}, clickAll, "[Callback] OnMrecClicked()"},
      {{{"ad_sim.interstitial.close_after", "0"}}, showAll, "[Callback] OnInterstitialClosed()"},
      {{{"ad_sim.interstitial.precache", "true"}}, none, "[Callback] OnInterstitialLoaded(bool isPrecache:True)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Cleared before the start and not after the ads settle, because load, failure and expiry
    // lines can be written during that time.
    log_.Clear();
    StartWithManager(c.settings);
    SettleAds();
    c.act(manager(), sdk());
    Seconds(6.0f);
    // At least once, not exactly once: automatic caching goes on asking for ads, so a failed load
    // or an expiry can repeat.
    EXPECT_GE(InfoCount(AdLine(c.line)), 1u);
  }
}

}  // namespace
