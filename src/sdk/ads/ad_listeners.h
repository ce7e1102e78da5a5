#pragma once
// What the SDKs tell their subscribers. Every event is delivered on the main thread, from
// the SDK's frame pump; a handler overrides only what it needs.
#include <string>
#include <vector>

#include "sdk/ads/ad_codes.h"

namespace sdk::ads {

class AdEventHandler {
 public:
  virtual ~AdEventHandler() = default;
  // `errors` is null when the SDK sends no list.
  virtual void OnInitializationFinished(const std::vector<std::string>* /*errors*/) {}
  virtual void OnAdRevenueReceived(const AdRevenue&) {}
  virtual void OnInAppPurchaseValidationSucceeded(const std::string& /*json*/) {}
  virtual void OnInAppPurchaseValidationFailed(const std::string& /*json*/) {}

  virtual void OnMrecLoaded(bool /*isPrecache*/) {}
  virtual void OnMrecFailedToLoad() {}
  virtual void OnMrecShown() {}
  virtual void OnMrecShowFailed() {}
  virtual void OnMrecClicked() {}
  virtual void OnMrecExpired() {}

  virtual void OnBannerLoaded(int /*height*/, bool /*isPrecache*/) {}
  virtual void OnBannerFailedToLoad() {}
  virtual void OnBannerShown() {}
  virtual void OnBannerShowFailed() {}
  virtual void OnBannerClicked() {}
  virtual void OnBannerExpired() {}

  virtual void OnInterstitialLoaded(bool /*isPrecache*/) {}
  virtual void OnInterstitialFailedToLoad() {}
  virtual void OnInterstitialShowFailed() {}
  virtual void OnInterstitialShown() {}
  virtual void OnInterstitialClosed() {}
  virtual void OnInterstitialClicked() {}
  virtual void OnInterstitialExpired() {}

  virtual void OnRewardedVideoLoaded(bool /*isPrecache*/) {}
  virtual void OnRewardedVideoFailedToLoad() {}
  virtual void OnRewardedVideoShowFailed() {}
  virtual void OnRewardedVideoShown() {}
  virtual void OnRewardedVideoClosed(bool /*finished*/) {}
  virtual void OnRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {}
  virtual void OnRewardedVideoClicked() {}
  virtual void OnRewardedVideoExpired() {}
};

class ConsentEventHandler {
 public:
  virtual ~ConsentEventHandler() = default;
  // `error` is null when the form was dismissed normally.
  virtual void OnConsentFormDismissed(const ConsentError* /*error*/) {}
  virtual void OnConsentFormLoadFailed(ConsentError) {}
  virtual void OnConsentFormLoadSucceeded(ConsentForm) {}
  virtual void OnConsentInfoUpdateFailed(ConsentError) {}
  virtual void OnConsentInfoUpdateSucceeded() {}
};

}  // namespace sdk::ads
