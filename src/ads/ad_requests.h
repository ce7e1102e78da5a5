#pragma once
// The scenes' ad requests. Each goes to the shared ad manager and is skipped when there is
// none yet; none reports an outcome, so the caller's next step always follows at once.
namespace ad_requests {

void ShowBannerTop();
void ShowInterstitial();
void HideBanner();
void ShowMrecView();
void HideMrecView();
void SetGaid();

}  // namespace ad_requests
