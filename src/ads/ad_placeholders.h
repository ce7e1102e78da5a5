#pragma once
// What the simulated ad SDK shows, as UI the front end draws: a banner strip where the banner
// is placed, the MREC rectangle, and the full-screen interstitial and rewarded video with the
// seconds left of their view time. Pressing one is the player's tap on the ad (as the
// runner's `adsim click`). Nothing shows once remove-ads is bought.
//
// Sits on the ad manager's kept object, with the placeholder panels as its children, so they
// follow every scene and draw above it. Banner and MREC positions stay clear of the bottom
// corners, where the touch driving controls are.
#include "platform/behaviour.h"
#include "platform/ui.h"

// The SDK shows an ad of that type and the player sees it (no remove-ads).
bool AdOnScreen(int adType);

class AdPlaceholders : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Banner;
  engine::Ref<engine::GameObject> Mrec;
  engine::Ref<engine::GameObject> Interstitial;
  engine::Ref<engine::GameObject> Rewarded;
  engine::Ref<engine::Text> InterstitialTimer;
  engine::Ref<engine::Text> RewardedTimer;
  engine::Ref<engine::GameObject> InterstitialClose;

  void LateUpdate() override;

  void ClickBanner();
  void ClickMrec();
  void ClickInterstitial();
  void ClickRewarded();
  void CloseInterstitial();
};
