/*
 * Turns text keys and values into typed fields of the ad simulation's configuration. One table,
 * built on first use, pairs each key with a setter that checks the text and writes a single field;
 * Set, Keys and FromSettings all walk that table, so a new key needs just a row there. A setter
 * that refuses its value fills in the error text and leaves the configuration untouched, which
 * lets FromSettings log a bad setting and carry on with the default.
 */
#include "sdk/ads/sim_config.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <spdlog/fmt/fmt.h>

#include "platform/log.h"
#include "platform/settings.h"

namespace sdk::ads {

namespace {

// The whole text must be a number: for "1.5s" from_chars stops at the "s", ptr differs from end
// and the text is refused. Empty text, leading spaces and a leading plus fail too, and the locale
// plays no part.
bool ParseDouble(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Every comparison with NaN is false, so a range check alone would let "nan" through, and a
// NaN delay never comes due.
bool ParseInRange(std::string_view text, double min, double max, double& out, std::string& error) {
  // Both bounds are allowed values. `out` may already hold the refused number here ("2" for a 0 to
  // 1 range parses first), so callers pass a local, not the field itself.
  if (!ParseDouble(text, out) || !std::isfinite(out) || out < min || out > max) {
    error = fmt::format("expected a finite number from {} to {}, got \"{}\"", min, max, text);
    return false;
  }
  return true;
}

// Case matters, so "True" is refused. `out` is written only on success, and the
// rewarded.closed_early row relies on that.
bool ParseBool(std::string_view text, bool& out) {
  if (text == "true" || text == "1" || text == "on") {
    out = true;
    return true;
  }
  if (text == "false" || text == "0" || text == "off") {
    out = false;
    return true;
  }
  return false;
}

using Setter = std::function<bool(SimConfig&, std::string_view, std::string&)>;

// The captures must be copies: the setter sits in the static table long after these parameters are
// gone. It holds a member pointer and no object, so one setter serves every SimConfig.
Setter Number(double SimConfig::*member, double min, double max) {
  return [=](SimConfig& config, std::string_view value, std::string& error) {
    double parsed = 0;
    if (!ParseInRange(value, min, max, parsed, error)) return false;
    config.*member = parsed;
    return true;
  };
}

Setter TypeNumber(int adType, double AdTypeBehaviour::*member, double min, double max) {
  return [=](SimConfig& config, std::string_view value, std::string& error) {
    double parsed = 0;
    if (!ParseInRange(value, min, max, parsed, error)) return false;
    // The type is resolved against the configuration passed in, at the time of the call.
    config.ForType(adType).*member = parsed;
    return true;
  };
}

Setter TypeFlag(int adType, bool AdTypeBehaviour::*member) {
  return [=](SimConfig& config, std::string_view value, std::string& error) {
    bool parsed = false;
    if (!ParseBool(value, parsed)) {
      error = fmt::format("expected true or false, got \"{}\"", value);
      return false;
    }
    config.ForType(adType).*member = parsed;
    return true;
  };
}

// "none" clears the error, so a script can undo a staged failure.
Setter OptionalError(std::optional<ConsentError> SimConfig::*member) {
  return [=](SimConfig& config, std::string_view value, std::string& error) {
    if (value == "none") {
      config.*member = std::nullopt;
      return true;
    }
    const auto parsed = ConsentErrorFromName(value);
    if (!parsed) {
      error = fmt::format("expected none or a consent error name such as TIMEOUT, got \"{}\"", value);
      return false;
    }
    config.*member = *parsed;
    return true;
  };
}

// The key is stored without the settings prefix, which FromSettings puts in front.
struct Entry {
  std::string key;
  Setter set;
};

// Row order is also the order of Keys() and the order in which FromSettings applies settings.
const std::vector<Entry>& Table() {
  static const std::vector<Entry> table = [] {
    // Upper limit for the fields that hold seconds: 86400 is 24 hours.
    constexpr double kLong = 86400;
    std::vector<Entry> rows;
    // Four words times six suffixes give 24 rows; "banner" with ".fill" becomes "banner.fill",
    // bound to the fill field of the banner behaviour.
    for (const auto& [word, type] : std::vector<std::pair<std::string, int>>{{"interstitial", AdType::kInterstitial},
                                                                             {"banner", AdType::kBanner},
                                                                             {"rewarded", AdType::kRewardedVideo},
                                                                             {"mrec", AdType::kMrec}}) {
      rows.push_back({word + ".fill", TypeNumber(type, &AdTypeBehaviour::fill, 0, 1)});
      rows.push_back({word + ".load_delay", TypeNumber(type, &AdTypeBehaviour::loadDelay, 0, kLong)});
      rows.push_back({word + ".precache", TypeFlag(type, &AdTypeBehaviour::precache)});
      rows.push_back({word + ".expiry", TypeNumber(type, &AdTypeBehaviour::expiry, 0, kLong)});
      rows.push_back({word + ".show_fails", TypeFlag(type, &AdTypeBehaviour::showFails)});
      rows.push_back({word + ".ecpm", TypeNumber(type, &AdTypeBehaviour::ecpm, 0, 1e6)});
    }
    // Parsed as an integer, not through Number, because a double cannot hold every 64-bit value
    // exactly. A minus sign, a fraction or a value too large for 64 bits is refused.
    rows.push_back({"seed", [](SimConfig& config, std::string_view value, std::string& error) {
                      uint64_t parsed = 0;
                      const char* end = value.data() + value.size();
                      auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
                      if (ec != std::errc() || ptr != end) {
                        error = fmt::format("expected a whole number, got \"{}\"", value);
                        return false;
                      }
                      config.seed = parsed;
                      return true;
                    }});
    rows.push_back({"view_seconds", Number(&SimConfig::viewSeconds, 0, kLong)});
    // The lower bound is below zero so that the negative "never closes" setting can be entered.
    rows.push_back({"interstitial.close_after", Number(&SimConfig::closeAfter, -1, kLong)});
    // Zero is refused here, unlike for load_delay, so the delay before another automatic try
    // cannot be set to nothing.
    rows.push_back({"retry_delay", Number(&SimConfig::retryDelay, 0.1, kLong)});
    rows.push_back({"rewarded.closed_early", [](SimConfig& config, std::string_view value, std::string& error) {
                      // Parsing straight into the field is fine because ParseBool leaves it alone
                      // on failure.
                      if (!ParseBool(value, config.closedEarly)) {
                        error = fmt::format("expected true or false, got \"{}\"", value);
                        return false;
                      }
                      return true;
                    }});
    rows.push_back({"reward.amount", Number(&SimConfig::rewardAmount, 0, 1e9)});
    rows.push_back({"reward.currency", [](SimConfig& config, std::string_view value, std::string&) {
                      // Any text is accepted, even empty. The view belongs to the caller, so the
                      // field takes its own copy.
                      config.rewardCurrency = std::string(value);
                      return true;
                    }});
    rows.push_back({"consent.status", [](SimConfig& config, std::string_view value, std::string& error) {
                      const auto parsed = ConsentStatusFromName(value);
                      if (!parsed) {
                        error = fmt::format("expected UNDETERMINED, REQUIRED, NOT_REQUIRED or OBTAINED, got \"{}\"",
                                            value);
                        return false;
                      }
                      config.consentStatus = *parsed;
                      return true;
                    }});
    rows.push_back({"consent.form_load_error", OptionalError(&SimConfig::formLoadError)});
    rows.push_back({"consent.info_update_error", OptionalError(&SimConfig::infoUpdateError)});
    rows.push_back({"consent.form_dismiss_error", OptionalError(&SimConfig::formDismissError)});
    return rows;
  }();
  return table;
}

}  // namespace

// Returns a reference into this object, so writing through it changes the configuration. A type
// without a case of its own shares the interstitial behaviour.
AdTypeBehaviour& SimConfig::ForType(int adType) {
  switch (adType) {
    case AdType::kBanner: return banner;
    case AdType::kRewardedVideo: return rewardedVideo;
    case AdType::kMrec: return mrec;
    default: return interstitial;
  }
}

const AdTypeBehaviour& SimConfig::ForType(int adType) const {
  // Reuses the switch above; casting const away is harmless because that overload modifies nothing
  // and the result is const again.
  return const_cast<SimConfig*>(this)->ForType(adType);
}

// Keys must match exactly, case included. `error` is written only when the call fails.
bool SimConfig::Set(std::string_view key, std::string_view value, std::string& error) {
  for (const Entry& entry : Table()) {
    if (entry.key == key) return entry.set(*this, value, error);
  }
  error = fmt::format("unknown ad simulation key \"{}\"", key);
  return false;
}

const std::vector<std::string>& SimConfig::Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const Entry& entry : Table()) out.push_back(entry.key);
    return out;
  }();
  return keys;
}

// The loop runs over the known keys rather than the stored settings, so a prefixed setting that
// has no row is never looked at.
SimConfig SimConfig::FromSettings() {
  SimConfig config;
  for (const Entry& entry : Table()) {
    // For the key "banner.fill" this looks up "ad_sim.banner.fill".
    const std::string setting = kSimSettingPrefix + entry.key;
    if (!engine::Settings::Has(setting)) continue;
    std::string error;
    if (!entry.set(config, engine::Settings::Get(setting), error)) {
      engine::log::Error(fmt::format("ad simulation: setting \"{}\" ignored: {}", setting, error));
    }
  }
  return config;
}

}  // namespace sdk::ads
