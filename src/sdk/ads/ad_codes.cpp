/*
 * Translates ad types, show styles and consent codes between numbers and names, and turns the
 * SDK's records into JSON objects. The consent functions share two name tables that are indexed by
 * enum value, for lookups in both directions. Input that matches nothing gives an empty name, 0 or
 * nullopt, depending on the function, so callers have to check for it.
 */
#include "sdk/ads/ad_codes.h"

#include <array>

namespace sdk::ads {

namespace {
// The order must follow ConsentStatus: NotRequired is 2 and so reads "NOT_REQUIRED". Reordering
// either side alone would mislabel statuses both ways.
constexpr std::array<std::string_view, 4> kStatusNames = {"UNDETERMINED", "REQUIRED", "NOT_REQUIRED", "OBTAINED"};
// The same pairing holds with ConsentError: FormNotReady is 7, the index of "FORM_NOT_READY". A
// new error needs an entry at the matching place.
constexpr std::array<std::string_view, 10> kErrorNames = {"TIMEOUT",
                                                            "REQUEST",
                                                            "SERVER",
                                                            "FORM_CACHING_FAILED",
                                                            "FORM_NOT_REQUESTED",
                                                            "FORM_ALREADY_BEING_PRESENTED",
                                                            "FORM_PRESENTATION_NOT_REQUIRED",
                                                            "FORM_NOT_READY",
                                                            "INTERNAL",
                                                            "UNSPECIFIED"};
}  // namespace

// The whole value is compared, not single bits, so the combination 1 | 2 = 3 matches no case.
std::string_view AdTypeName(int adType) {
  switch (adType) {
    case AdType::kInterstitial: return "INTERSTITIAL";
    case AdType::kBanner: return "BANNER";
    case AdType::kRewardedVideo: return "REWARDED_VIDEO";
    case AdType::kMrec: return "MREC";
    default: return "";
  }
}

// Styles and types are numbered separately: 4 is the top banner as a style but rewarded video as a
// type, so the two must not be interchanged.
int AdTypeOfStyle(int showStyle) {
  switch (showStyle) {
    case ShowStyle::kInterstitial: return AdType::kInterstitial;
    case ShowStyle::kBannerBottom:
    case ShowStyle::kBannerTop:
    case ShowStyle::kBannerLeft:
    case ShowStyle::kBannerRight: return AdType::kBanner;
    case ShowStyle::kRewardedVideo: return AdType::kRewardedVideo;
    default: return 0;
  }
}

// The match is exact, so "Banner" with a capital gives 0.
int AdTypeFromWord(std::string_view word) {
  if (word == "interstitial") return AdType::kInterstitial;
  if (word == "banner") return AdType::kBanner;
  if (word == "rewarded") return AdType::kRewardedVideo;
  if (word == "mrec") return AdType::kMrec;
  return 0;
}

// The value indexes the table directly, so it must be one of the declared enumerators; the same
// goes for ConsentErrorName.
std::string_view ConsentStatusName(ConsentStatus status) { return kStatusNames[static_cast<size_t>(status)]; }
std::string_view ConsentErrorName(ConsentError error) { return kErrorNames[static_cast<size_t>(error)]; }

// Compares against the table's exact upper-case names; the index of the match is the enum value.
std::optional<ConsentStatus> ConsentStatusFromName(std::string_view name) {
  for (size_t i = 0; i < kStatusNames.size(); ++i) {
    if (kStatusNames[i] == name) return static_cast<ConsentStatus>(i);
  }
  return std::nullopt;
}

std::optional<ConsentError> ConsentErrorFromName(std::string_view name) {
  for (size_t i = 0; i < kErrorNames.size(); ++i) {
    if (kErrorNames[i] == name) return static_cast<ConsentError>(i);
  }
  return std::nullopt;
}

engine::Json ConsentInfoParameters::ToJson(bool withAppKey) const {
  engine::Json out = engine::Json::object();
  // Without the flag the field is left out altogether, not written empty.
  if (withAppKey) out["appKey"] = appKey;
  out["mustBeUnderAgeOfConsent"] = mustBeUnderAgeOfConsent;
  out["sdk"] = sdk;
  out["sdkVersion"] = sdkVersion;
  return out;
}

engine::Json AdRevenue::ToJson() const {
  return engine::Json{{"networkName", networkName},         {"adType", adType},
                      {"adUnitName", adUnitName},           {"placement", placement},
                      {"revenuePrecision", revenuePrecision}, {"demandSource", demandSource},
                      {"currency", currency},               {"revenue", revenue}};
}

engine::Json RewardParameters::ToJson() const { return engine::Json{{"amount", amount}, {"currency", currency}}; }

engine::Json PlayStorePurchase::ToJson() const {
  engine::Json extra = engine::Json::object();
  // When a key occurs twice, the later value replaces the earlier one.
  for (const auto& [key, value] : additionalParameters) extra[key] = value;
  // Anything other than Subscription is written as "IN_APP".
  return engine::Json{{"type", type == PurchaseType::Subscription ? "SUBSCRIPTION" : "IN_APP"},
                      {"sku", sku},
                      {"orderId", orderId},
                      {"price", price},
                      {"currency", currency},
                      {"developerPayload", developerPayload},
                      {"purchaseToken", purchaseToken},
                      {"purchaseData", purchaseData},
                      {"publicKey", publicKey},
                      {"signature", signature},
                      {"purchaseTimestamp", purchaseTimestamp},
                      {"additionalParameters", extra}};
}

}  // namespace sdk::ads
