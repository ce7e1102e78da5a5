#pragma once
// How the simulated SDKs behave: read from the settings ("ad_sim.KEY") when the SDK starts,
// changeable later by key, so tests and scripts can stage any outcome.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/ad_codes.h"

namespace sdk::ads {

struct AdTypeBehaviour {
  double fill = 1;          // chance that a load finds an ad, 0..1
  double loadDelay = 1;     // real seconds from request to result
  bool precache = false;    // loaded ads are precache ads
  double expiry = 0;        // real seconds a loaded ad stays valid; 0: forever
  bool showFails = false;   // every show fails
  double ecpm = 1;          // predicted eCPM of a loaded ad
};

struct SimConfig {
  uint64_t seed = 1;
  AdTypeBehaviour interstitial{1, 1, false, 0, false, 4.5};
  AdTypeBehaviour banner{1, 1, false, 0, false, 0.35};
  AdTypeBehaviour rewardedVideo{1, 1, false, 0, false, 8.2};
  AdTypeBehaviour mrec{1, 1, false, 0, false, 1.1};
  double viewSeconds = 5;   // a rewarded video runs this long; an interstitial shows its close control then
  double closeAfter = 3;    // seconds later the viewer closes an interstitial left open; negative: never
  double retryDelay = 10;   // automatic caching tries again after a failed load
  bool closedEarly = false; // rewarded videos are closed before their end
  double rewardAmount = 10;
  std::string rewardCurrency = "coins";
  ConsentStatus consentStatus = ConsentStatus::Required;
  std::optional<ConsentError> formLoadError;
  std::optional<ConsentError> infoUpdateError;
  std::optional<ConsentError> formDismissError;

  AdTypeBehaviour& ForType(int adType);
  const AdTypeBehaviour& ForType(int adType) const;

  // `key` as in the settings without the prefix, e.g. "banner.fill" or "consent.status".
  // Returns false with `error` set, leaving the config as it was.
  bool Set(std::string_view key, std::string_view value, std::string& error);
  static const std::vector<std::string>& Keys();

  // Defaults overridden by every "ad_sim." setting; bad values are logged and skipped.
  static SimConfig FromSettings();
};

inline constexpr const char* kSimSettingPrefix = "ad_sim.";

}  // namespace sdk::ads
