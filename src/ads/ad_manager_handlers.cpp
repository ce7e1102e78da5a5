// The ad manager's SDK event handlers: each logs, two of them act.
#include <spdlog/fmt/fmt.h>

#include "ads/ad_manager.h"
#include "platform/json.h"
#include "sdk/ads/ad_sdk.h"

using sdk::ads::AdSdk;
namespace AdType = sdk::ads::AdType;

namespace {
// fmt would print a bool as "true" or "false"; this gives the capitalised form. The result points
// to a string literal, so it stays valid for the whole run.
const char* Bool(bool value) { return value ? "True" : "False"; }

// Turns {"a", "b"} into "a, b" and an empty list into an empty string.
std::string Joined(const std::vector<std::string>& items) { return fmt::format("{}", fmt::join(items, ", ")); }
}  // namespace

// Writes the bare number without naming the ad type, so the line makes sense only right after the
// callback line. The four loaded handlers therefore log themselves first and call this second.
void AdManager::EcpmLog(int adType) const {
  AdLog(fmt::format("{}", AdSdk::Get().GetPredictedEcpm(adType)));
}

// A null errors pointer is accepted and prints the same empty brackets as an empty list.
void AdManager::OnInitializationFinished(const std::vector<std::string>* errors) {
  AdLog(fmt::format("[Callback] OnInitializationFinished(errors:[{}])", errors ? Joined(*errors) : ""));
  // From here on the handler only queries the SDK and logs the answers; nothing is stored, and no
  // ad is requested.
  AdSdk& sdk = AdSdk::Get();
  AdLog(fmt::format("isAutoCacheEnabled() for banner: {}", Bool(sdk.IsAutoCacheEnabled(AdType::kBanner))));
  AdLog(fmt::format("isInitialized() for banner: {}", Bool(sdk.IsInitialized(AdType::kBanner))));
  AdLog(fmt::format("isSmartBannersEnabled(): {}", Bool(sdk.IsSmartBannersEnabled())));
  AdLog(fmt::format("getUserId(): {}", sdk.GetUserId()));
  AdLog(fmt::format("getSegmentId(): {}", sdk.GetSegmentId()));
  AdLog(fmt::format("getRewardParameters(): {}", sdk.GetRewardParameters("default").ToJson().dump()));
  AdLog(fmt::format("getNativeSDKVersion(): {}", sdk.GetNativeSdkVersion()));
  AdLog(fmt::format("getNetworks() for rewarded video: {}", Joined(sdk.GetNetworks(AdType::kRewardedVideo))));
  AdLog(fmt::format("getNetworks() for interstitial: {}", Joined(sdk.GetNetworks(AdType::kInterstitial))));
  AdLog(fmt::format("getNetworks() for banner: {}", Joined(sdk.GetNetworks(AdType::kBanner))));
  AdLog(fmt::format("getNetworks() for mrec: {}", Joined(sdk.GetNetworks(AdType::kMrec))));
}

// The revenue record is only turned into text for the log; no total is kept here.
void AdManager::OnAdRevenueReceived(const sdk::ads::AdRevenue& revenue) {
  AdLog("[Callback] OnAdRevenueReceived(" + engine::ToPrettyText(revenue.ToJson()) + ")");
}

// The JSON is logged as it came and never parsed, so its shape does not matter here. Neither
// validation handler grants or withdraws a purchase.
void AdManager::OnInAppPurchaseValidationSucceeded(const std::string& json) {
  AdLog("[Callback] OnInAppPurchaseValidationSucceeded(string json:\n" + json + ")");
}

void AdManager::OnInAppPurchaseValidationFailed(const std::string& json) {
  AdLog("[Callback] OnInAppPurchaseValidationFailed(string json:\n" + json + ")");
}

// --- MREC

void AdManager::OnMrecLoaded(bool isPrecache) {
  AdLog(fmt::format("[Callback] OnMrecLoaded(bool isPrecache:{})", Bool(isPrecache)));
  EcpmLog(AdType::kMrec);
}
// Like the other failure handlers below, this one only logs; it neither retries the load nor opens
// the ad-not-loaded panel.
void AdManager::OnMrecFailedToLoad() { AdLog("[Callback] OnMrecFailedToLoad()"); }
void AdManager::OnMrecShown() { AdLog("[Callback] OnMrecShown()"); }
void AdManager::OnMrecShowFailed() { AdLog("[Callback] OnMrecShowFailed()"); }
void AdManager::OnMrecClicked() { AdLog("[Callback] OnMrecClicked()"); }
void AdManager::OnMrecExpired() { AdLog("[Callback] OnMrecExpired()"); }

// --- banner

void AdManager::OnBannerLoaded(int height, bool isPrecache) {
  // The height goes to the log and nowhere else; AdPlaceholders sizes its strip from its own
  // constants.
  AdLog(fmt::format("[Callback] OnBannerLoaded(int height:{}, bool precache:{})", height, Bool(isPrecache)));
  EcpmLog(AdType::kBanner);
}
void AdManager::OnBannerFailedToLoad() { AdLog("[Callback] OnBannerFailedToLoad()"); }
void AdManager::OnBannerShown() { AdLog("[Callback] OnBannerShown()"); }
void AdManager::OnBannerShowFailed() { AdLog("[Callback] OnBannerShowFailed()"); }
void AdManager::OnBannerClicked() { AdLog("[Callback] OnBannerClicked()"); }
void AdManager::OnBannerExpired() { AdLog("[Callback] OnBannerExpired()"); }

// --- interstitial

void AdManager::OnInterstitialLoaded(bool isPrecache) {
  AdLog(fmt::format("[Callback] OnInterstitialLoaded(bool isPrecache:{})", Bool(isPrecache)));
  EcpmLog(AdType::kInterstitial);
}
void AdManager::OnInterstitialFailedToLoad() { AdLog("[Callback] OnInterstitialFailedToLoad()"); }
void AdManager::OnInterstitialShowFailed() { AdLog("[Callback] OnInterstitialShowFailed()"); }
void AdManager::OnInterstitialShown() { AdLog("[Callback] OnInterstitialShown()"); }
// No game step waits for this event: callers of ad_requests::ShowInterstitial have already moved
// on.
void AdManager::OnInterstitialClosed() { AdLog("[Callback] OnInterstitialClosed()"); }
void AdManager::OnInterstitialClicked() { AdLog("[Callback] OnInterstitialClicked()"); }
void AdManager::OnInterstitialExpired() { AdLog("[Callback] OnInterstitialExpired()"); }

// --- rewarded video

void AdManager::OnRewardedVideoLoaded(bool isPrecache) {
  AdLog(fmt::format("[Callback] OnRewardedVideoLoaded(bool isPrecache:{})", Bool(isPrecache)));
  EcpmLog(AdType::kRewardedVideo);
}
void AdManager::OnRewardedVideoFailedToLoad() { AdLog("[Callback] OnRewardedVideoFailedToLoad()"); }
void AdManager::OnRewardedVideoShowFailed() { AdLog("[Callback] OnRewardedVideoShowFailed()"); }
void AdManager::OnRewardedVideoShown() { AdLog("[Callback] OnRewardedVideoShown()"); }
void AdManager::OnRewardedVideoClicked() { AdLog("[Callback] OnRewardedVideoClicked()"); }
void AdManager::OnRewardedVideoExpired() { AdLog("[Callback] OnRewardedVideoExpired()"); }

// The finished flag is only logged. The reward hangs on OnRewardedVideoFinished alone, so the two
// events may come in either order without the reward running twice.
void AdManager::OnRewardedVideoClosed(bool finished) {
  AdLog(fmt::format("[Callback] OnRewardedVideoClosed(bool finished:{})", Bool(finished)));
}

// Amount and name are only logged; what the player gets is decided by the stored callback. A
// second finish event with no new callback stored ends at the test below and pays nothing.
void AdManager::OnRewardedVideoFinished(double amount, const std::string& name) {
  AdLog(fmt::format("[Callback] OnRewardedVideoFinished(double amount:{}, string name:{})", amount, name));
  // Calling an empty std::function would throw std::bad_function_call.
  if (!RewardedCallBack) return;
  // Cleared before it runs, so a callback that asks for another video keeps its new one.
  std::function<void()> callback = std::move(RewardedCallBack);
  // A moved-from std::function is left in an unspecified state, so the slot is emptied explicitly;
  // otherwise the test above could not be relied on at the next finish.
  RewardedCallBack = nullptr;
  callback();
}

// --- consent

void AdManager::OnConsentFormDismissed(const sdk::ads::ConsentError* error) {
  // The form is dropped even when the dismissal carries an error, so showing one again needs
  // another successful load.
  _consentForm.reset();
  std::string text = "OnConsentFormDismissed event triggered.";
  // A null error means there is nothing to report, and the text stays without the suffix.
  if (error) text += fmt::format(" Error: {}", sdk::ads::ConsentErrorName(*error));
  ConsentLog(text);
}

// Leaves _consentForm alone, so a form from an earlier load is still held after this failure.
void AdManager::OnConsentFormLoadFailed(sdk::ads::ConsentError cause) {
  ConsentLog(fmt::format("OnConsentFormLoadFailed event triggered. Cause: {}", sdk::ads::ConsentErrorName(cause)));
}

void AdManager::OnConsentFormLoadSucceeded(sdk::ads::ConsentForm form) {
  // Replaces a form that is still held; only the latest one is kept.
  _consentForm = form;
  ConsentLog("OnConsentFormLoadSucceeded event triggered.");
}

void AdManager::OnConsentInfoUpdateFailed(sdk::ads::ConsentError cause) {
  ConsentLog(fmt::format("OnConsentInfoUpdateFailed event triggered. Cause: {}", sdk::ads::ConsentErrorName(cause)));
}

// Does not go on to load a form; that takes a separate request.
void AdManager::OnConsentInfoUpdateSucceeded() { ConsentLog("OnConsentInfoUpdateSucceeded event triggered."); }
