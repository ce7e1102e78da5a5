/*
 * Sends the scenes' ad calls to the shared manager through one null-checked template, while the
 * full-screen question is answered by the placeholder query.
 */
#include "ads/ad_requests.h"

#include "ads/ad_manager.h"
#include "ads/ad_placeholders.h"
#include "sdk/ads/ad_codes.h"

namespace ad_requests {

namespace {
// The method is a template argument, so each wrapper below is bound to its target at compile time.
template <void (AdManager::*request)()>
void Forward() {
  if (AdManager* manager = AdManager::instance.get()) (manager->*request)();
}
}  // namespace

void ShowBannerTop() { Forward<&AdManager::ShowBannerTop>(); }
void ShowInterstitial() { Forward<&AdManager::ShowInterstitial>(); }
void HideBanner() { Forward<&AdManager::HideBanner>(); }
void ShowMrecView() { Forward<&AdManager::ShowMrecView>(); }
void HideMrecView() { Forward<&AdManager::HideMrecView>(); }
void SetGaid() { Forward<&AdManager::SetGaid>(); }

bool FullScreenAdOnScreen() { return AdOnScreen(sdk::ads::AdType::kInterstitial) || AdOnScreen(sdk::ads::AdType::kRewardedVideo); }

}  // namespace ad_requests
