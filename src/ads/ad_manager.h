/*
 * Declares one behaviour that stands between the game and two SDK listener interfaces. Requests go
 * out through the public methods, which return nothing, and outcomes come back through the private
 * overrides. Two members link these halves: RewardedCallBack waits for OnRewardedVideoFinished,
 * and _consentForm is filled and emptied by the consent callbacks.
 */
#pragma once
// The one behaviour through which the game talks to the ad-mediation and consent SDKs.
// Its object survives scene loads; everyone else reaches it through `instance`.
#include <functional>
#include <optional>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "sdk/ads/ad_listeners.h"

// The handler bases are private, so outside code cannot convert an AdManager to either interface;
// handing it to the SDK has to happen inside the class.
class AdManager : public engine::Behaviour,
                  private sdk::ads::AdEventHandler,
                  private sdk::ads::ConsentEventHandler {
 public:
  static constexpr const char* kAdTag = "[AdManager]";
  static constexpr const char* kConsentTag = "[ConsentManager]";
  // Names the setting to look up; it is not the key itself.
  static constexpr const char* kAppKeySetting = "ad_sdk_app_key";

  // Read from the setting when the manager is created.
  std::string AppKey;
  // Can refer to nothing, so a caller has to test get() before using it, as ad_requests does.
  static engine::Ref<AdManager> instance;
  // Holds a value from a successful form load until the form is dismissed; a failed load leaves it
  // as it was.
  std::optional<sdk::ads::ConsentForm> _consentForm;
  // This field and the next two are also registered by name in RegisterAdTypes, so a rename has to
  // reach the strings there as well.
  bool bannerView = false;
  bool isgetGaid = true;
  engine::Ref<engine::GameObject> notLoad;
  // One slot, not a queue: OnRewardedVideoFinished moves the function out, empties the slot and
  // then calls it.
  std::function<void()> RewardedCallBack;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void ShowInterstitial();
  void ShowRewardedVideo(std::function<void()> rewardGiven);
  void ShowBannerTop();
  void ShowBannerBottom();
  void ShowBannerLeft();
  void ShowBannerRight();
  void HideBanner();
  void ShowBannerView();
  void HideBannerView();
  void ShowMrecView();
  void HideMrecView();
  void LoadAllAds();
  void SetGaid();

  void RequestConsentInfoUpdate();
  void GetConsentStatus();
  void LoadConsentForm();
  void ShowConsentForm();
  void LoadAndShowConsentForm();
  void RevokeConsent();

  void ValidateInAppPurchase();
  void LogEvent();

  // Shows or hides the ad-not-loaded panel; shown, it hides itself after 3 s of real time.
  void setNotLoaded(bool state);

 private:
  engine::Sequence waitToDisable();
  void SetUpSdk();
  void AdLog(const std::string& text) const;
  void ConsentLog(const std::string& text) const;
  void EcpmLog(int adType) const;

  void OnInitializationFinished(const std::vector<std::string>* errors) override;
  void OnAdRevenueReceived(const sdk::ads::AdRevenue& revenue) override;
  void OnInAppPurchaseValidationSucceeded(const std::string& json) override;
  void OnInAppPurchaseValidationFailed(const std::string& json) override;

  void OnMrecLoaded(bool isPrecache) override;
  void OnMrecFailedToLoad() override;
  void OnMrecShown() override;
  void OnMrecShowFailed() override;
  void OnMrecClicked() override;
  void OnMrecExpired() override;

  void OnBannerLoaded(int height, bool isPrecache) override;
  void OnBannerFailedToLoad() override;
  void OnBannerShown() override;
  void OnBannerShowFailed() override;
  void OnBannerClicked() override;
  void OnBannerExpired() override;

  void OnInterstitialLoaded(bool isPrecache) override;
  void OnInterstitialFailedToLoad() override;
  void OnInterstitialShowFailed() override;
  void OnInterstitialShown() override;
  void OnInterstitialClosed() override;
  void OnInterstitialClicked() override;
  void OnInterstitialExpired() override;

  void OnRewardedVideoLoaded(bool isPrecache) override;
  void OnRewardedVideoFailedToLoad() override;
  void OnRewardedVideoShowFailed() override;
  void OnRewardedVideoShown() override;
  void OnRewardedVideoClosed(bool finished) override;
  void OnRewardedVideoFinished(double amount, const std::string& name) override;
  void OnRewardedVideoClicked() override;
  void OnRewardedVideoExpired() override;

  void OnConsentFormDismissed(const sdk::ads::ConsentError* error) override;
  void OnConsentFormLoadFailed(sdk::ads::ConsentError cause) override;
  void OnConsentFormLoadSucceeded(sdk::ads::ConsentForm form) override;
  void OnConsentInfoUpdateFailed(sdk::ads::ConsentError cause) override;
  void OnConsentInfoUpdateSucceeded() override;

  bool adHandlersSubscribed_ = false;
  bool consentHandlersSubscribed_ = false;
};
