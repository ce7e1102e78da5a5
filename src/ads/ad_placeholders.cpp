/*
 * Mirrors the ad SDK's state onto placeholder objects in the scene. Each LateUpdate asks the SDK
 * what is showing and sets visibility, banner placement and countdown texts from the answer,
 * keeping no state of its own here. Clicks and closes go the other way, to the SDK, and become
 * visible when a later LateUpdate reads the changed state.
 */
#include "ads/ad_placeholders.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <string>

#include "platform/object.h"
#include "sdk/ads/ad_codes.h"
#include "sdk/ads/ad_sdk.h"
#include "state/save_data.h"

namespace {
namespace AdType = sdk::ads::AdType;

// Layout sizes of the strip. The bottom banner uses half the length, and upright banners use the
// thickness as their width.
constexpr float kBannerLength = 640;
constexpr float kBannerThickness = 50;

// Places the banner strip for an SDK position; false for one it does not know.
bool PlaceBanner(engine::RectLayout& layout, const std::string& position) {
  // The rfind call with position 0 is a prefix test, so whatever follows "view -1" is ignored.
  if (position == "top" || position.rfind("view -1", 0) == 0) {
    layout.anchor = {0.5f, 1};
    // Shifts inward from the anchored edge by half the thickness, 25, so a strip placed by its
    // centre lies flush with the edge.
    layout.position = {0, -kBannerThickness / 2};
    layout.size = {kBannerLength, kBannerThickness};
  } else if (position == "bottom") {
    // Between the steering buttons on the left and the pedals on the right.
    layout.anchor = {0.5f, 0};
    layout.position = {0, kBannerThickness / 2};
    layout.size = {kBannerLength / 2, kBannerThickness};
  } else if (position == "left" || position == "right") {
    // Upright along the edge, above the driving controls.
    const bool left = position == "left";
    layout.anchor = {left ? 0.0f : 1.0f, 0.65f};
    layout.position = {left ? kBannerThickness / 2 : -kBannerThickness / 2, 0};
    layout.size = {kBannerThickness, 360};
  } else {
    // The layout is left untouched here, and the caller hides the banner.
    return false;
  }
  return true;
}

// Runs every frame, so SetActive is called only on a real change. An empty reference is skipped.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  engine::GameObject* target = object.get();
  if (target && target->activeSelf() != shown) target->SetActive(shown);
}

void ShowSecondsLeft(const engine::Ref<engine::Text>& timer, const char* what, double left) {
  if (engine::Text* text = timer.get()) {
    // Rounds up, so 3.2 shows as 4 and 0 appears only once the time is up. Overruns are clamped to
    // 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, left)));
    text->text = fmt::format("{} · {} s", what, seconds);
  }
}

void Click(int adType) {
  if (sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Find()) sdk->SimulateClick(adType);
}
}  // namespace

// True only with an SDK present, ads not removed and the ad showing. No save data counts as not
// removed.
bool AdOnScreen(int adType) {
  const sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Find();
  const bool removed = SaveData::Instance && SaveData::Instance->RemoveAds;
  return sdk && !removed && sdk->IsShowing(adType);
}

void AdPlaceholders::LateUpdate() {
  const sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Find();
  auto showing = [](int adType) { return AdOnScreen(adType); };

  bool banner = showing(AdType::kBanner);
  if (banner) {
    engine::GameObject* strip = Banner.get();
    engine::RectLayout* layout = strip ? strip->GetComponent<engine::RectLayout>() : nullptr;
    // The SDK pointer needs no check here, because banner can be true only if AdOnScreen found
    // one.
    if (layout && !PlaceBanner(*layout, sdk->ShowingPosition(AdType::kBanner))) banner = false;
  }
  SetShown(Banner, banner);
  SetShown(Mrec, showing(AdType::kMrec));

  SetShown(Interstitial, showing(AdType::kInterstitial));
  // The first operand also guards the SDK pointer, which may be null when nothing is showing.
  const bool closable = showing(AdType::kInterstitial) && sdk->CanClose(AdType::kInterstitial);
  SetShown(InterstitialClose, closable);
  // The countdown and the close button exclude each other.
  if (engine::Text* timer = InterstitialTimer.get()) timer->set_enabled(!closable);
  if (showing(AdType::kInterstitial) && !closable) {
    ShowSecondsLeft(InterstitialTimer, "Close in",
                    sdk->config().viewSeconds - sdk->ShowingSeconds(AdType::kInterstitial));
  }
  SetShown(Rewarded, showing(AdType::kRewardedVideo));
  if (showing(AdType::kRewardedVideo)) {
    ShowSecondsLeft(RewardedTimer, "Reward in",
                    sdk->config().viewSeconds - sdk->ShowingSeconds(AdType::kRewardedVideo));
  }
}

void AdPlaceholders::ClickBanner() { Click(AdType::kBanner); }
void AdPlaceholders::ClickMrec() { Click(AdType::kMrec); }
void AdPlaceholders::ClickInterstitial() { Click(AdType::kInterstitial); }
void AdPlaceholders::ClickRewarded() { Click(AdType::kRewardedVideo); }
// Only asks the SDK to close. The panel itself is hidden by LateUpdate once the SDK stops
// reporting the ad as showing.
void AdPlaceholders::CloseInterstitial() {
  if (sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Find()) sdk->SimulateClose(AdType::kInterstitial);
}
