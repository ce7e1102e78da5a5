/*
 * Drives the ad SDK's simulated network and consent flow on a stepped clock and checks which
 * events reach a subscriber and what the SDK reports about itself. Begin stores the settings,
 * fetches the SDK and subscribes an AdRecorder, which turns callbacks into short strings; the
 * tests then step frames or seconds and compare those strings with queries such as IsLoaded and
 * IsShowing. Tests that stage several configurations call Restart before each Begin, because the
 * settings are read when the SDK starts. The waits are chosen to fall between the simulated
 * delays, so changing a default delay can break them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/object.h"
#include "platform/settings.h"
#include "sdk/ads/ad_sdk.h"
#include "support/engine_fixture.h"

namespace {

using sdk::ads::AdSdk;
namespace AdType = sdk::ads::AdType;
namespace ShowStyle = sdk::ads::ShowStyle;
using sdk::ads::ConsentError;
using sdk::ads::ConsentStatus;

// 48 hexadecimal digits, a shape Initialize accepts; MalformedAppKeyLeavesTheSdkUninitialised
// covers a refused one.
constexpr const char* kGoodKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Subscribes to both halves of the SDK and writes down what reaches it.
struct AdRecorder : engine::Behaviour, sdk::ads::AdEventHandler, sdk::ads::ConsentEventHandler {
  // Events in order of arrival. The prefix gives the source: i interstitial, b banner, r rewarded
  // video, m MREC, form and info for consent. Tests match the strings exactly, so after a
  // respelling here an EXPECT_FALSE(Heard(...)) with the old text would pass without checking
  // anything.
  std::vector<std::string> heard;
  std::vector<std::string> initErrors;
  // Also false before initialisation has finished, so it means something only once "init" is in
  // the list.
  bool initListWasNull = false;
  // Empty until a form has loaded; ShowConsentForm is given this value.
  std::optional<sdk::ads::ConsentForm> form;

  void OnInitializationFinished(const std::vector<std::string>* errors) override {
    heard.push_back("init");
    // A null list means success. Failures come as a list of messages, and initErrors is left alone
    // when there is none.
    initListWasNull = errors == nullptr;
    if (errors) initErrors = *errors;
  }
  void OnInterstitialLoaded(bool precache) override { heard.push_back(precache ? "i.loaded.pre" : "i.loaded"); }
  void OnInterstitialFailedToLoad() override { heard.push_back("i.failed"); }
  void OnInterstitialShown() override { heard.push_back("i.shown"); }
  void OnInterstitialShowFailed() override { heard.push_back("i.showFailed"); }
  void OnInterstitialClosed() override { heard.push_back("i.closed"); }
  void OnInterstitialExpired() override { heard.push_back("i.expired"); }
  void OnBannerLoaded(int, bool precache) override { heard.push_back(precache ? "b.loaded.pre" : "b.loaded"); }
  void OnBannerShown() override { heard.push_back("b.shown"); }
  void OnRewardedVideoLoaded(bool) override { heard.push_back("r.loaded"); }
  void OnRewardedVideoShown() override { heard.push_back("r.shown"); }
  void OnRewardedVideoShowFailed() override { heard.push_back("r.showFailed"); }
  void OnRewardedVideoFinished(double amount, const std::string& name) override {
    // The cast drops the fraction: 25.0 is written as "25", where to_string on the double would
    // give "25.000000".
    heard.push_back("r.finished " + std::to_string(static_cast<int>(amount)) + " " + name);
  }
  void OnRewardedVideoClosed(bool finished) override { heard.push_back(finished ? "r.closed.done" : "r.closed.early"); }
  void OnMrecLoaded(bool) override { heard.push_back("m.loaded"); }
  void OnConsentFormLoadSucceeded(sdk::ads::ConsentForm loaded) override {
    heard.push_back("form.loaded");
    form = loaded;
  }
  void OnConsentFormLoadFailed(ConsentError cause) override {
    heard.push_back("form.failed " + std::string(sdk::ads::ConsentErrorName(cause)));
  }
  void OnConsentFormDismissed(const ConsentError* error) override {
    // Null means the form was shown and dismissed normally. Otherwise the event says why no form
    // was presented, for example because one was already up.
    heard.push_back(error ? "form.dismissed " + std::string(sdk::ads::ConsentErrorName(*error)) : "form.dismissed");
  }
  void OnConsentInfoUpdateFailed(ConsentError cause) override {
    heard.push_back("info.failed " + std::string(sdk::ads::ConsentErrorName(cause)));
  }
  void OnConsentInfoUpdateSucceeded() override { heard.push_back("info.ok"); }
};

class AdSdkTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    sdk::ads::RegisterAdSdkTypes();
    engine::RegisterComponent<AdRecorder>("AdRecorder");
    StartRuntime();
  }
  // The network state is process-wide; later tests start online.
  void TearDown() override { engine::Application::ResetForTests(); }

  // The SDK with a recorder subscribed; `settings` are read as the SDK starts.
  AdSdk& Begin(std::vector<std::pair<std::string, std::string>> settings = {}) {
    // Must come before AdSdk::Get: a value stored after the start would not be read by it.
    for (const auto& [key, value] : settings) engine::Settings::Set(key, value);
    AdSdk& sdk = AdSdk::Get();
    recorder_ = engine::CreateGameObject("AdRecorder")->AddComponent<AdRecorder>();
    // The recorder goes in twice, as the owner and as the handler.
    // HandlerOfADestroyedOwnerHearsNothing relies on the owner's destruction ending delivery.
    sdk.Subscribe(recorder_, recorder_);
    sdk.SubscribeConsent(recorder_, recorder_);
    return sdk;
  }

  // Initialises with automatic caching on for `types`, then waits for the first loads.
  void InitialiseAndLoad(AdSdk& sdk, int types) {
    // Caching is switched on before Initialize so that the first loads follow from it. The 1.5 s
    // must outlast the default load delay, as most callers expect a loaded ad right after this
    // returns.
    sdk.SetAutoCache(types, true);
    sdk.Initialize(kGoodKey, AdType::kAll);
    Seconds(1.5f);
  }

  // Finds an exact match anywhere since the recorder was created or its list last cleared. It says
  // nothing about order or count, so tests that care about those compare the whole list. It needs
  // a live recorder_.
  bool Heard(const std::string& what) const {
    return std::find(recorder_->heard.begin(), recorder_->heard.end(), what) != recorder_->heard.end();
  }

  // Not owned: the game object holds the component, and each Begin points this at a new one.
  AdRecorder* recorder_ = nullptr;
};

TEST_F(AdSdkTest, EventsArriveFromTheFramePumpNotInsideTheCall) {
  AdSdk& sdk = Begin();
  sdk.Initialize(kGoodKey, AdType::kAll);
  EXPECT_TRUE(recorder_->heard.empty());
  // The state changes with the pump as well, not only the callbacks: right after the call the SDK
  // still counts as uninitialised.
  EXPECT_FALSE(sdk.IsInitialized(AdType::kBanner));
  Frames(2);
  ASSERT_EQ(recorder_->heard, std::vector<std::string>{"init"});
  EXPECT_TRUE(recorder_->initListWasNull);
  EXPECT_TRUE(sdk.IsInitialized(AdType::kBanner));
}

TEST_F(AdSdkTest, FillDecidesEachTypesLoadAfterItsDelay) {
  struct Case {
    const char* type;
    int flag;
    const char* fill;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"interstitial", AdType::kInterstitial, "1", "i.loaded"},
      {"interstitial", AdType::kInterstitial, "0", "i.failed"},
      {"banner", AdType::kBanner, "1", "b.loaded"},
      {"rewarded", AdType::kRewardedVideo, "1", "r.loaded"},
      {"mrec", AdType::kMrec, "1", "m.loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " fill " + c.fill);
    Restart();
    AdSdk& sdk = Begin({{std::string("ad_sim.") + c.type + ".fill", c.fill},
                        {std::string("ad_sim.") + c.type + ".load_delay", "2"}});
    sdk.Initialize(kGoodKey, AdType::kAll);
    // Requested before any frame has run, so the request has to survive until initialisation is
    // done. Automatic caching is not switched on here; this call is what asks for the load.
    sdk.Cache(c.flag);
    // With a delay of 2 s, the check at 1.5 s falls before the load ends and the one at 2.5 s
    // after it.
    Seconds(1.5f);
    EXPECT_FALSE(Heard(c.expected)) << "arrived before the load delay";
    Seconds(1.0f);
    EXPECT_TRUE(Heard(c.expected));
    EXPECT_EQ(sdk.IsLoaded(c.flag), std::string(c.fill) == "1");
  }
}

TEST_F(AdSdkTest, PrecacheAdsRaiseLoadedOnlyWhereAskedFor) {
  AdSdk& sdk = Begin({{"ad_sim.interstitial.precache", "true"}, {"ad_sim.banner.precache", "true"}});
  // Both types get a precache ad, but only the interstitial asks to hear of it. The banner stays
  // silent and still counts as loaded.
  sdk.SetTriggerOnLoadedOnPrecache(AdType::kInterstitial, true);
  InitialiseAndLoad(sdk, AdType::kInterstitial | AdType::kBanner);
  EXPECT_TRUE(Heard("i.loaded.pre"));
  EXPECT_TRUE(sdk.IsPrecache(AdType::kInterstitial));
  EXPECT_FALSE(Heard("b.loaded.pre"));
  EXPECT_TRUE(sdk.IsLoaded(AdType::kBanner));
}

TEST_F(AdSdkTest, ExpiredAdIsDroppedAndAutomaticCachingReloads) {
  AdSdk& sdk = Begin({{"ad_sim.interstitial.expiry", "3"}});
  InitialiseAndLoad(sdk, AdType::kInterstitial);
  ASSERT_TRUE(sdk.IsLoaded(AdType::kInterstitial));
  // If loading takes L seconds and the reload starts at once, the ad expires at about L + 3 and is
  // back at 2L + 3. The checks at 4.5 s and 5.5 s therefore need L between about 0.75 and 1.25.
  Seconds(3.0f);
  EXPECT_TRUE(Heard("i.expired"));
  EXPECT_FALSE(sdk.IsLoaded(AdType::kInterstitial));
  Seconds(1.0f);
  EXPECT_TRUE(sdk.IsLoaded(AdType::kInterstitial));
}

TEST_F(AdSdkTest, FailingShowReportsShowFailedAndNeverShown) {
  AdSdk& sdk = Begin({{"ad_sim.interstitial.show_fails", "true"}});
  InitialiseAndLoad(sdk, AdType::kInterstitial);
  // True means only that the show was accepted; its failure comes later as an event.
  EXPECT_TRUE(sdk.Show(ShowStyle::kInterstitial));
  Frames(2);
  EXPECT_TRUE(Heard("i.showFailed"));
  EXPECT_FALSE(Heard("i.shown"));
}

TEST_F(AdSdkTest, OnlyOneFullScreenAdIsOnScreenAtATime) {
  AdSdk& sdk = Begin({{"ad_sim.view_seconds", "2"}, {"ad_sim.interstitial.close_after", "0"}});
  InitialiseAndLoad(sdk, AdType::kInterstitial | AdType::kRewardedVideo);
  recorder_->heard.clear();
  ASSERT_TRUE(sdk.Show(ShowStyle::kInterstitial));
  // Refused because the interstitial is up, and this refusal is also reported as an event, unlike
  // a show with nothing loaded.
  EXPECT_FALSE(sdk.Show(ShowStyle::kRewardedVideo));
  Frames(2);
  EXPECT_TRUE(Heard("i.shown"));
  EXPECT_TRUE(Heard("r.showFailed"));
  EXPECT_FALSE(Heard("r.shown"));
  EXPECT_TRUE(sdk.IsLoaded(AdType::kRewardedVideo)) << "the refused ad is still there to show";
  Seconds(2.5f);  // the interstitial closes
  EXPECT_TRUE(sdk.Show(ShowStyle::kRewardedVideo));
}

// The close control appears with the view time; pressing it is the one close, and the
// viewer's own close later finds nothing to close. Left open, the viewer closes it; with a
// negative delay only the control does.
TEST_F(AdSdkTest, AnInterstitialClosesByItsControlAfterItsViewTimeOrByTheViewerLater) {
  struct Case {
    // Seconds counted from the end of the view time: with a view of 2 s, "3" has the viewer close
    // the ad 5 s after the show.
    const char* closeAfter;
    bool press;             // the player presses the close control at 2.5 s
    bool openAt10;          // still on screen 10 s after the show
  };
  for (const Case& c : std::vector<Case>{{"3", true, false}, {"3", false, false}, {"-1", false, true}, {"-1", true, false}}) {
    SCOPED_TRACE(std::string("close after ") + c.closeAfter + (c.press ? ", pressed" : ""));
    Restart();
    AdSdk& sdk = Begin({{"ad_sim.view_seconds", "2"}, {"ad_sim.interstitial.close_after", c.closeAfter}});
    InitialiseAndLoad(sdk, AdType::kInterstitial);
    recorder_->heard.clear();
    ASSERT_TRUE(sdk.Show(ShowStyle::kInterstitial));
    Seconds(1.0f);
    EXPECT_FALSE(sdk.CanClose(AdType::kInterstitial)) << "no close control before the view time";
    EXPECT_FALSE(sdk.SimulateClose(AdType::kInterstitial));
    EXPECT_TRUE(sdk.IsShowing(AdType::kInterstitial));
    // Now 2.5 s after the show: past the 2 s view time but short of the viewer's own close at 5 s,
    // so only a press can close the ad here.
    Seconds(1.5f);
    EXPECT_TRUE(sdk.CanClose(AdType::kInterstitial));
    EXPECT_FALSE(sdk.SimulateClose(AdType::kRewardedVideo)) << "nothing of that kind on screen";
    if (c.press) {
      EXPECT_TRUE(sdk.SimulateClose(AdType::kInterstitial));
      EXPECT_FALSE(sdk.IsShowing(AdType::kInterstitial));
      EXPECT_FALSE(sdk.SimulateClose(AdType::kInterstitial)) << "closed once";
    }
    // Brings the total to 10 s, well past the viewer's close at 5 s. A second "i.closed" after a
    // press would show up in the list below.
    Seconds(7.5f);
    EXPECT_EQ(sdk.IsShowing(AdType::kInterstitial), c.openAt10);
    std::vector<std::string> heard = recorder_->heard;
    std::erase(heard, "i.loaded");  // automatic caching brings the next one
    const std::vector<std::string> closed = {"i.shown", "i.closed"};
    EXPECT_EQ(heard, c.openAt10 ? std::vector<std::string>{"i.shown"} : closed);
  }
}

// With no fill, a NaN load delay and a NaN retry delay the SDK's frame never ended.
TEST_F(AdSdkTest, NonFiniteSettingsAreRefusedAndTheFrameEnds) {
  AdSdk& sdk = Begin({{"ad_sim.interstitial.fill", "0"},
                      {"ad_sim.interstitial.load_delay", "nan"},
                      {"ad_sim.retry_delay", "nan"},
                      {"ad_sim.view_seconds", "-inf"}});
  // Checked before Initialize, since the refusals are logged while the starting SDK reads its
  // settings.
  for (const char* key : {"ad_sim.interstitial.load_delay", "ad_sim.retry_delay", "ad_sim.view_seconds"}) {
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                              std::string("setting \"") + key + "\" ignored: expected a finite number"))
        << key;
  }
  InitialiseAndLoad(sdk, AdType::kInterstitial);
  Seconds(3.0f);
  // A reported failure proves that the load ran to its end although its configured delay was
  // refused.
  EXPECT_TRUE(Heard("i.failed"));
}

TEST_F(AdSdkTest, ShowWithNothingLoadedIsRefusedQuietly) {
  AdSdk& sdk = Begin({{"ad_sim.interstitial.fill", "0"}});
  InitialiseAndLoad(sdk, AdType::kInterstitial);
  recorder_->heard.clear();
  EXPECT_FALSE(sdk.Show(ShowStyle::kInterstitial));
  // Nothing else may land in these two frames: a retry ending here would add "i.failed" to the
  // list.
  Frames(2);
  EXPECT_TRUE(recorder_->heard.empty());
}

TEST_F(AdSdkTest, RewardedVideoFinishesOrIsClosedEarly) {
  struct Case {
    const char* closedEarly;
    std::vector<std::string> expected;
  };
  // A video closed early brings no finished event, so no reward is reported for it.
  const std::vector<Case> cases = {
      {"false", {"r.shown", "r.finished 25 gems", "r.closed.done"}},
      {"true", {"r.shown", "r.closed.early"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("closed early: ") + c.closedEarly);
    Restart();
    AdSdk& sdk = Begin({{"ad_sim.rewarded.closed_early", c.closedEarly},
                        {"ad_sim.reward.amount", "25"},
                        {"ad_sim.reward.currency", "gems"},
                        {"ad_sim.view_seconds", "2"}});
    InitialiseAndLoad(sdk, AdType::kRewardedVideo);
    recorder_->heard.clear();
    ASSERT_TRUE(sdk.Show(ShowStyle::kRewardedVideo));
    // Half of the 2 s view time, when even the case that closes early must still be showing. The
    // next wait reaches 2.5 s, by which time either ending has been reported.
    Seconds(1.0f);
    EXPECT_EQ(recorder_->heard, std::vector<std::string>{"r.shown"}) << "closed before its time";
    Seconds(1.5f);
    std::vector<std::string> heard = recorder_->heard;
    std::erase(heard, "r.loaded");  // automatic caching brings the next one
    EXPECT_EQ(heard, c.expected);
  }
}

TEST_F(AdSdkTest, OfflineStartReportsItAndLoadsOnceOnline) {
  // Set before Begin, so the SDK is offline from its start.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  AdSdk& sdk = Begin({{"ad_sim.retry_delay", "2"}});
  InitialiseAndLoad(sdk, AdType::kBanner);
  ASSERT_EQ(recorder_->initErrors.size(), 1u);
  EXPECT_NE(recorder_->initErrors[0].find("no network"), std::string::npos);
  EXPECT_FALSE(sdk.IsLoaded(AdType::kBanner));
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // Allows up to 2 s for the next retry and 1.5 s for the load, the time InitialiseAndLoad gives a
  // first one.
  Seconds(3.5f);
  EXPECT_TRUE(sdk.IsLoaded(AdType::kBanner));
}

TEST_F(AdSdkTest, MalformedAppKeyLeavesTheSdkUninitialised) {
  AdSdk& sdk = Begin();
  // With caching on, a banner would load within the 2 s if the key were accepted, which gives the
  // IsLoaded check below its meaning.
  sdk.SetAutoCache(AdType::kBanner, true);
  sdk.Initialize("not-a-key", AdType::kAll);
  Seconds(2.0f);
  ASSERT_EQ(recorder_->initErrors.size(), 1u);
  EXPECT_NE(recorder_->initErrors[0].find("app key"), std::string::npos);
  EXPECT_FALSE(sdk.IsInitialized(AdType::kBanner));
  EXPECT_FALSE(sdk.IsLoaded(AdType::kBanner));
}

TEST_F(AdSdkTest, BannerShownOnceLoadedAndHiddenOnRequest) {
  AdSdk& sdk = Begin();
  sdk.SetAutoCache(AdType::kBanner, true);
  sdk.Initialize(kGoodKey, AdType::kAll);
  // Enough for initialisation to finish but not for a banner to load.
  Frames(2);
  // A banner can be asked for before it is loaded: the request is kept and met when the load
  // arrives. An interstitial in that state is refused.
  EXPECT_TRUE(sdk.Show(ShowStyle::kBannerTop, "default"));
  EXPECT_FALSE(Heard("b.shown"));
  Seconds(1.5f);
  EXPECT_TRUE(Heard("b.shown"));
  EXPECT_TRUE(sdk.IsShowing(AdType::kBanner));
  sdk.Hide(AdType::kBanner);
  EXPECT_FALSE(sdk.IsShowing(AdType::kBanner));
}

TEST_F(AdSdkTest, HandlerOfADestroyedOwnerHearsNothing) {
  AdSdk& sdk = Begin();
  engine::Destroy(&recorder_->gameObject());
  // Lets the destruction complete before Initialize raises an event.
  Frames(1);
  recorder_ = nullptr;
  sdk.Initialize(kGoodKey, AdType::kAll);
  Frames(2);  // would crash or be heard by a dangling handler
  // The SDK's own list still gains an entry, so the event did occur and only its delivery was
  // dropped.
  EXPECT_EQ(sdk.events().size(), 1u);
}

TEST_F(AdSdkTest, ConsentOutcomesFollowTheStagedBehaviour) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> settings;
    bool online;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*act)(AdSdk&);
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{}, true, [](AdSdk& s) { s.LoadConsentForm(); }, {"form.loaded"}},
      {{{"ad_sim.consent.form_load_error", "SERVER"}}, true, [](AdSdk& s) { s.LoadConsentForm(); }, {"form.failed SERVER"}},
      {{}, false, [](AdSdk& s) { s.LoadConsentForm(); }, {"form.failed TIMEOUT"}},
      {{}, true, [](AdSdk& s) { s.RequestConsentInfoUpdate({}); }, {"info.ok"}},
      {{}, false, [](AdSdk& s) { s.RequestConsentInfoUpdate({}); }, {"info.failed TIMEOUT"}},
      {{{"ad_sim.consent.status", "NOT_REQUIRED"}},
       true,
       [](AdSdk& s) { s.LoadAndShowConsentFormIfRequired(); },
       {"form.dismissed FORM_PRESENTATION_NOT_REQUIRED"}},
      {{}, true, [](AdSdk& s) { s.LoadAndShowConsentFormIfRequired(); }, {"form.dismissed"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    Restart();
    // Set for each case, after Restart and before Begin, so that an offline case does not carry
    // over into the next one.
    engine::Application::SetInternetReachability(cases[i].online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                                  : engine::NetworkReachability::NotReachable);
    AdSdk& sdk = Begin(cases[i].settings);
    cases[i].act(sdk);
    Seconds(8.0f);
    // The whole list is compared, so extra events fail too: LoadAndShowConsentFormIfRequired must
    // not report "form.loaded". No case calls Initialize; consent works without it.
    EXPECT_EQ(recorder_->heard, cases[i].expected);
  }
}

TEST_F(AdSdkTest, ShownFormObtainsConsentAndRevokingAsksAgain) {
  AdSdk& sdk = Begin();
  EXPECT_EQ(sdk.GetConsentStatus(), ConsentStatus::Required);
  sdk.LoadConsentForm();
  Seconds(1.5f);
  // An assertion that stops the test, because dereferencing an empty optional below would be
  // undefined.
  ASSERT_TRUE(recorder_->form);
  sdk.ShowConsentForm(*recorder_->form);
  // Refused while the first form is still up, without disturbing it: the first one goes on to its
  // normal dismissal and obtains the consent.
  sdk.ShowConsentForm(*recorder_->form);
  Seconds(6.0f);
  EXPECT_TRUE(Heard("form.dismissed FORM_ALREADY_BEING_PRESENTED"));
  EXPECT_TRUE(Heard("form.dismissed"));
  EXPECT_EQ(sdk.GetConsentStatus(), ConsentStatus::Obtained);
  sdk.RevokeConsent();
  EXPECT_EQ(sdk.GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(AdSdkTest, SameSeedGivesTheSameFills) {
  auto run = [this](const char* seed) {
    // Each run needs a fresh start, so that its seed is read and its draws begin anew.
    Restart();
    AdSdk& sdk = Begin({{"ad_sim.interstitial.fill", "0.5"}, {"ad_sim.seed", seed}, {"ad_sim.retry_delay", "1"}});
    InitialiseAndLoad(sdk, AdType::kInterstitial);
    std::vector<std::string> outcomes;
    for (int i = 0; i < 12; ++i) {
      if (sdk.IsLoaded(AdType::kInterstitial)) {
        sdk.Show(ShowStyle::kInterstitial);
        Seconds(5.1f);
      } else {
        // Just over the 1 s retry delay, so each round without an ad waits out one retry.
        Seconds(1.1f);
      }
    }
    return recorder_->heard;
  };
  const auto first = run("7");
  EXPECT_EQ(first, run("7"));
  // Depends on the two seeds: at a fill of 0.5 they must differ somewhere within the twelve
  // rounds. The outcome is fixed by the seeds, so it does not vary between runs.
  EXPECT_NE(first, run("8"));
}

TEST_F(AdSdkTest, BadSimulationValuesAreRefusedAndLeaveTheConfig) {
  struct Case {
    const char* key;
    const char* value;
  };
  // Keys go to Configure without the "ad_sim." prefix that the settings carry. The table mixes
  // values out of range (1.5), values of the wrong kind ("lots") and an unknown key ("nonsense").
  const std::vector<Case> cases = {
      {"banner.fill", "1.5"},          {"banner.fill", "lots"},           {"mrec.precache", "maybe"},
      {"consent.status", "GIVEN"},     {"consent.form_load_error", "x"},  {"nonsense", "1"},
      {"retry_delay", "0"},            {"seed", "-3"},
  };
  AdSdk& sdk = Begin();
  // A copy, not a reference, so that later changes to the live config would show in the
  // comparison.
  const sdk::ads::SimConfig before = sdk.config();
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(sdk.Configure(c.key, c.value, error)) << c.key << " = " << c.value;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(sdk.config().banner.fill, before.banner.fill);
  EXPECT_EQ(sdk.config().retryDelay, before.retryDelay);
  EXPECT_EQ(sdk.config().consentStatus, before.consentStatus);
}

TEST_F(AdSdkTest, BadSimulationSettingIsLoggedAndSkipped) {
  AdSdk& sdk = Begin({{"ad_sim.banner.fill", "2"}});
  // The refused 2 leaves the default fill of 1.0, and the SDK starts all the same.
  EXPECT_EQ(sdk.config().banner.fill, 1.0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "ad_sim.banner.fill"));
}

}  // namespace
