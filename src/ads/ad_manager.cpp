/*
 * Keeps one ad component alive across scenes and passes the game's ad and consent requests to the
 * SDK. Awake reads the app key, configures and initializes the SDK and asks for the first ads;
 * Start adds the consent handlers, and OnDestroy takes both subscriptions back. Interstitials and
 * rewarded videos are shown only if the SDK has one ready, while banner and MREC calls go straight
 * through. Two flags remember which handlers are registered, so neither set is added twice.
 */
#include "ads/ad_manager.h"

#include <spdlog/fmt/fmt.h>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "sdk/ads/ad_sdk.h"

using sdk::ads::AdSdk;
namespace AdType = sdk::ads::AdType;
namespace ShowStyle = sdk::ads::ShowStyle;
namespace ViewPosition = sdk::ads::ViewPosition;

engine::Ref<AdManager> AdManager::instance;

namespace {
constexpr const char* kPlacement = "default";
}

void AdManager::Awake() {
  AppKey = engine::Settings::Get(kAppKeySetting);
  // The first component to wake claims instance and survives scene loads; a later one asks for its
  // own object to be destroyed, yet still runs the two calls below.
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
  } else {
    engine::Destroy(&gameObject());
  }
  SetUpSdk();
  LoadAllAds();
}

void AdManager::OnEnable() {
  engine::Application::SetSleepTimeout(engine::Application::kSleepNever);
  setNotLoaded(false);
}

void AdManager::Start() {
  if (consentHandlersSubscribed_) return;
  AdSdk::Get().SubscribeConsent(this, this);
  consentHandlersSubscribed_ = true;
}

void AdManager::OnDestroy() {
  // Find can come back null, unlike the reference from Get, and then there is nothing to
  // unsubscribe from.
  AdSdk* sdk = AdSdk::Find();
  if (!sdk) return;
  sdk->Destroy(AdType::kBanner);
  // A duplicate goes at once; its handlers must not outlive it.
  if (adHandlersSubscribed_) sdk->Unsubscribe(this);
  if (consentHandlersSubscribed_) sdk->UnsubscribeConsent(this);
  adHandlersSubscribed_ = false;
  consentHandlersSubscribed_ = false;
}

void AdManager::SetUpSdk() {
  AdSdk& sdk = AdSdk::Get();
  sdk.SetUserId("1");
  sdk.SetUserAge(18);
  // Neither filter nor extra data is meant to stay in force.
  sdk.SetCustomFilter("user_gender", 1);
  sdk.ResetCustomFilter("user_gender");
  sdk.SetExtraData("attribution_id", "1");
  sdk.ResetExtraData("attribution_id");
  sdk.SetBannerRotation(-110, 90);
  sdk.SetLocationTracking(false);
  sdk.MuteVideosIfCallsMuted(true);
  sdk.SetChildDirectedTreatment(false);
  sdk.SetTriggerOnLoadedOnPrecache(AdType::kInterstitial, true);
  sdk.DisableNetwork("vungle");
  sdk.DisableNetwork("yandex", AdType::kBanner);
  // With auto caching on for all four formats, the Cache fallbacks in the show methods stay idle
  // unless it is switched off elsewhere.
  sdk.SetAutoCache(AdType::kInterstitial, true);
  sdk.SetAutoCache(AdType::kRewardedVideo, true);
  sdk.SetAutoCache(AdType::kBanner, true);
  sdk.SetAutoCache(AdType::kMrec, true);
  // Handlers go in before Initialize, so that no event raised during initialization is missed.
  if (!adHandlersSubscribed_) {
    sdk.Subscribe(this, this);
    adHandlersSubscribed_ = true;
  }
  sdk.Initialize(AppKey, AdType::kAll);
}

void AdManager::LoadAllAds() {
  AdSdk& sdk = AdSdk::Get();
  sdk.Cache(AdType::kBanner);
  sdk.Cache(AdType::kRewardedVideo);
  sdk.Cache(AdType::kInterstitial);
  sdk.Cache(AdType::kMrec);
}

// An ad the SDK reports as precache is not shown here, unlike in ShowRewardedVideo. With nothing
// to show, a load is requested only if auto caching is off, because otherwise the SDK loads by
// itself.
void AdManager::ShowInterstitial() {
  AdSdk& sdk = AdSdk::Get();
  if (sdk.IsLoaded(AdType::kInterstitial) && sdk.CanShow(AdType::kInterstitial, kPlacement) &&
      !sdk.IsPrecache(AdType::kInterstitial)) {
    sdk.Show(ShowStyle::kInterstitial);
    return;
  }
  if (!sdk.IsAutoCacheEnabled(AdType::kInterstitial)) sdk.Cache(AdType::kInterstitial);
}

// The callback is kept only when a video is shown, replacing any earlier one; otherwise it is
// dropped without being called.
void AdManager::ShowRewardedVideo(std::function<void()> rewardGiven) {
  AdSdk& sdk = AdSdk::Get();
  if (sdk.IsLoaded(AdType::kRewardedVideo) && sdk.CanShow(AdType::kRewardedVideo, kPlacement)) {
    sdk.Show(ShowStyle::kRewardedVideo);
    RewardedCallBack = std::move(rewardGiven);
    return;
  }
  if (!sdk.IsAutoCacheEnabled(AdType::kRewardedVideo)) sdk.Cache(AdType::kRewardedVideo);
}

void AdManager::ShowBannerTop() { AdSdk::Get().Show(ShowStyle::kBannerTop, kPlacement); }

void AdManager::ShowBannerBottom() {
  AdSdk::Get().Show(ShowStyle::kBannerBottom, kPlacement);
  bannerView = true;
}

void AdManager::ShowBannerLeft() { AdSdk::Get().Show(ShowStyle::kBannerLeft, kPlacement); }
void AdManager::ShowBannerRight() { AdSdk::Get().Show(ShowStyle::kBannerRight, kPlacement); }
void AdManager::HideBanner() { AdSdk::Get().Hide(AdType::kBanner); }

// Goes through the SDK's separate view calls, so it is paired with HideBannerView and not with
// HideBanner.
void AdManager::ShowBannerView() {
  AdSdk::Get().ShowBannerView(ViewPosition::kVerticalBottom, ViewPosition::kHorizontalSmart, kPlacement);
}
void AdManager::HideBannerView() { AdSdk::Get().HideBannerView(); }

void AdManager::ShowMrecView() {
  AdSdk::Get().ShowMrecView(ViewPosition::kVerticalBottom, ViewPosition::kHorizontalCenter, kPlacement);
}
void AdManager::HideMrecView() { AdSdk::Get().HideMrecView(); }

// Clears isgetGaid once consent is Obtained; any other status leaves the flag as it was.
void AdManager::SetGaid() {
  if (AdSdk::Get().GetConsentStatus() == sdk::ads::ConsentStatus::Obtained) isgetGaid = false;
}

// Showing the notice also starts the timer that hides it. That timer calls back with false, which
// starts no new one, so the cycle ends after one round.
void AdManager::setNotLoaded(bool state) {
  if (notLoad) notLoad->SetActive(state);
  if (state) StartSequence(waitToDisable());
}

engine::Sequence AdManager::waitToDisable() {
  // Counts real time, so the notice goes away after three seconds even when game time is paused.
  co_await engine::WaitForSecondsRealtime{3.0f};
  setNotLoaded(false);
}

void AdManager::AdLog(const std::string& text) const { engine::log::Info(fmt::format("{} {}", kAdTag, text)); }

void AdManager::ConsentLog(const std::string& text) const {
  engine::log::Info(fmt::format("{} {}", kConsentTag, text));
}

// --- consent operations

void AdManager::RequestConsentInfoUpdate() {
  ConsentLog("RequestInfoUpdate() method called");
  AdSdk& sdk = AdSdk::Get();
  sdk::ads::ConsentInfoParameters parameters;
  parameters.appKey = AppKey;
  parameters.mustBeUnderAgeOfConsent = false;
  parameters.sdk = AdSdk::kSdkName;
  parameters.sdkVersion = sdk.GetNativeSdkVersion();
  ConsentLog("init params: " + parameters.ToJson(false).dump());
  sdk.RequestConsentInfoUpdate(parameters);
}

// Only logs the status; nothing is returned or stored.
void AdManager::GetConsentStatus() {
  const auto status = AdSdk::Get().GetConsentStatus();
  ConsentLog(fmt::format("GetConsentStatus() method called, status: {}", sdk::ads::ConsentStatusName(status)));
}

void AdManager::LoadConsentForm() {
  ConsentLog("LoadConsentForm() method called");
  AdSdk::Get().LoadConsentForm();
}

void AdManager::ShowConsentForm() {
  ConsentLog("ShowConsentForm() method called");
  // Without a form the call ends after the log line.
  if (_consentForm) AdSdk::Get().ShowConsentForm(*_consentForm);
}

void AdManager::LoadAndShowConsentForm() {
  ConsentLog("LoadAndShowConsentForm() method called");
  AdSdk::Get().LoadAndShowConsentFormIfRequired();
}

void AdManager::RevokeConsent() {
  ConsentLog("RevokeConsent() method called");
  AdSdk::Get().RevokeConsent();
}

// --- sample data for the SDK's services

void AdManager::ValidateInAppPurchase() {
  // Each field is a fixed sample value, so this exercises the validation call without a real
  // purchase.
  sdk::ads::PlayStorePurchase purchase;
  purchase.type = sdk::ads::PurchaseType::Subscription;
  purchase.price = "1.99";
  purchase.currency = "USD";
  purchase.purchaseTimestamp = 793668600;
  purchase.additionalParameters = {{"key1", "value1"}, {"key2", "value2"}};
  purchase.sku = "sku";
  purchase.orderId = "orderId";
  purchase.developerPayload = "developerPayload";
  purchase.purchaseToken = "purchaseToken";
  purchase.purchaseData = "purchaseData";
  purchase.publicKey = "publicKey";
  purchase.signature = "signature";
  AdSdk::Get().ValidatePlayStorePurchase(purchase);
}

void AdManager::LogEvent() {
  const engine::Json parameters = {{"test_key_1", 42}, {"test_key_2", "test_value"}};
  AdSdk::Get().LogEvent("test_event", parameters, sdk::ads::kAllEventServices);
}
