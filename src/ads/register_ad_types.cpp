/*
 * Binds names to the ad components and to those of their fields and methods that are reachable by
 * name, one registration chain per type. The strings stand apart from the C++ identifiers, so
 * renaming a member in code leaves its registered name as it was. Engine callbacks such as Awake
 * and LateUpdate are overrides and get no entry.
 */
#include "ads/register_ad_types.h"

#include "ads/ad_manager.h"
#include "ads/ad_placeholders.h"
#include "ads/gdpr.h"
#include "ads/gdpr_with_internet.h"
#include "ads/mrec_control.h"
#include "ads/placeholder_behaviours.h"
#include "platform/registry.h"
#include "sdk/ads/ad_sdk.h"

void RegisterAdTypes() {
  using engine::RegisterComponent;
  sdk::ads::RegisterAdSdkTypes();
  // The compiler checks that the member behind each pointer exists, but not that the text beside
  // it matches, so a mistyped string still builds.
  RegisterComponent<AdManager>("AdManager")
      .Field("bannerView", &AdManager::bannerView)
      .Field("isgetGaid", &AdManager::isgetGaid)
      .Field("notLoad", &AdManager::notLoad)
      .Op("ShowInterstitial", &AdManager::ShowInterstitial)
      .Op("ShowBannerTop", &AdManager::ShowBannerTop)
      .Op("ShowBannerBottom", &AdManager::ShowBannerBottom)
      .Op("ShowBannerLeft", &AdManager::ShowBannerLeft)
      .Op("ShowBannerRight", &AdManager::ShowBannerRight)
      .Op("HideBanner", &AdManager::HideBanner)
      .Op("ShowBannerView", &AdManager::ShowBannerView)
      .Op("HideBannerView", &AdManager::HideBannerView)
      .Op("ShowMrecView", &AdManager::ShowMrecView)
      .Op("HideMrecView", &AdManager::HideMrecView)
      .Op("LoadAllAds", &AdManager::LoadAllAds)
      .Op("SetGaid", &AdManager::SetGaid)
      .Op("RequestConsentInfoUpdate", &AdManager::RequestConsentInfoUpdate)
      .Op("GetConsentStatus", &AdManager::GetConsentStatus)
      .Op("LoadConsentForm", &AdManager::LoadConsentForm)
      .Op("ShowConsentForm", &AdManager::ShowConsentForm)
      .Op("LoadAndShowConsentForm", &AdManager::LoadAndShowConsentForm)
      .Op("RevokeConsent", &AdManager::RevokeConsent)
      .Op("ValidateInAppPurchase", &AdManager::ValidateInAppPurchase)
      .Op("LogEvent", &AdManager::LogEvent);
  RegisterComponent<GDPR>("GDPR")
      .Field("mainPanel", &GDPR::mainPanel)
      .Op("CheckInternet", &GDPR::CheckInternet)
      .Op("onYesClick", &GDPR::onYesClick)
      .Op("onNoClick", &GDPR::onNoClick)
      .Op("onPLClick", &GDPR::onPLClick)
      .Op("Loadform", &GDPR::Loadform);
  // isInternet has no entry, as Update calls it directly. The onceInternet marker is not a field
  // either: it lives in Prefs under kOnceInternetKey.
  RegisterComponent<GdprWithInternet>("GdprWithInternet")
      .Op("CalledAGainToInilization", &GdprWithInternet::CalledAGainToInilization);
  // Nothing to name here: the component acts through OnEnable and OnDisable, so showing or hiding
  // its object drives it.
  RegisterComponent<MrecControl>("MrecControl");
  RegisterComponent<AdPlaceholders>("AdPlaceholders")
      .Field("Banner", &AdPlaceholders::Banner)
      .Field("Mrec", &AdPlaceholders::Mrec)
      .Field("Interstitial", &AdPlaceholders::Interstitial)
      .Field("Rewarded", &AdPlaceholders::Rewarded)
      .Field("InterstitialTimer", &AdPlaceholders::InterstitialTimer)
      .Field("RewardedTimer", &AdPlaceholders::RewardedTimer)
      .Field("InterstitialClose", &AdPlaceholders::InterstitialClose)
      .Op("ClickBanner", &AdPlaceholders::ClickBanner)
      .Op("ClickMrec", &AdPlaceholders::ClickMrec)
      .Op("ClickInterstitial", &AdPlaceholders::ClickInterstitial)
      .Op("ClickRewarded", &AdPlaceholders::ClickRewarded)
      .Op("CloseInterstitial", &AdPlaceholders::CloseInterstitial);
  // This type and the next are empty classes, registered because scene objects may carry them.
  RegisterComponent<levelselectionads>("levelselectionads");
  RegisterComponent<GAHyperBidIntegration>("GAHyperBidIntegration");
}
