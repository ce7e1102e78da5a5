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

// True while an interstitial or a rewarded video covers the player's screen (never once
// remove-ads is bought, as none is drawn then). A level holds still under one.
bool FullScreenAdOnScreen();

}  // namespace ad_requests
