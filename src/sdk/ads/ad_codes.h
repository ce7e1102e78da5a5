#pragma once
// Codes and records of the ad-mediation SDK: ad-type flags, show styles, view positions,
// consent statuses and errors.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json.h"

namespace sdk::ads {

// Ad-type flags; they combine with |.
namespace AdType {
inline constexpr int kInterstitial = 1;
inline constexpr int kBanner = 2;
inline constexpr int kRewardedVideo = 4;
inline constexpr int kMrec = 8;
inline constexpr int kAll = kInterstitial | kBanner | kRewardedVideo | kMrec;
}  // namespace AdType

// How Show() presents an ad.
namespace ShowStyle {
inline constexpr int kInterstitial = 1;
inline constexpr int kBannerBottom = 2;
inline constexpr int kBannerTop = 4;
inline constexpr int kBannerLeft = 8;
inline constexpr int kBannerRight = 16;
inline constexpr int kRewardedVideo = 32;
}  // namespace ShowStyle

// Position codes of the positioned banner and MREC views.
namespace ViewPosition {
inline constexpr int kVerticalBottom = -1;
inline constexpr int kHorizontalSmart = -2;
inline constexpr int kHorizontalCenter = -3;
}  // namespace ViewPosition

// Event-service flags of LogEvent.
inline constexpr int kAllEventServices = 15;

// The single ad type a flag names, by name ("INTERSTITIAL"); "" for none or several.
std::string_view AdTypeName(int adType);
// The ad type a show style presents; 0 for an unknown style.
int AdTypeOfStyle(int showStyle);
// Parses "interstitial", "banner", "rewarded" or "mrec"; 0 when unknown.
int AdTypeFromWord(std::string_view word);

enum class ConsentStatus { Undetermined, Required, NotRequired, Obtained };
enum class ConsentError {
  Timeout,
  Request,
  Server,
  FormCachingFailed,
  FormNotRequested,
  FormAlreadyBeingPresented,
  FormPresentationNotRequired,
  FormNotReady,
  Internal,
  Unspecified,
};
std::string_view ConsentStatusName(ConsentStatus status);
std::string_view ConsentErrorName(ConsentError error);
std::optional<ConsentStatus> ConsentStatusFromName(std::string_view name);
std::optional<ConsentError> ConsentErrorFromName(std::string_view name);

// A form handed over by a successful form load.
struct ConsentForm {
  int id = 0;
};

// What the consent SDK needs to look the user up.
struct ConsentInfoParameters {
  std::string appKey;
  bool mustBeUnderAgeOfConsent = false;
  std::string sdk;
  std::string sdkVersion;
  engine::Json ToJson(bool withAppKey) const;
};

struct AdRevenue {
  std::string networkName;
  std::string adType;
  std::string adUnitName;
  std::string placement;
  std::string revenuePrecision;
  std::string demandSource;
  std::string currency;
  double revenue = 0;
  engine::Json ToJson() const;
};

struct RewardParameters {
  double amount = 0;
  std::string currency;
  engine::Json ToJson() const;
};

enum class PurchaseType { Subscription, InApp };

struct PlayStorePurchase {
  PurchaseType type = PurchaseType::InApp;
  std::string sku;
  std::string orderId;
  std::string price;
  std::string currency;
  std::string developerPayload;
  std::string purchaseToken;
  std::string purchaseData;
  std::string publicKey;
  std::string signature;
  int64_t purchaseTimestamp = 0;
  std::vector<std::pair<std::string, std::string>> additionalParameters;
  engine::Json ToJson() const;
};

}  // namespace sdk::ads
