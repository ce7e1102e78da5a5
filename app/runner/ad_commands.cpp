// Script commands that stage the simulated ad SDK's behaviour, and its report.
#include <ostream>
#include <spdlog/fmt/fmt.h>

#include "runner/command_table.h"
#include "runner/session.h"
#include "sdk/ads/ad_sdk.h"

namespace runner {

bool AdSimCommand(Session& session, const Args& args, std::string& error) {
  if (args[0] == "set" && args.size() == 3) {
    // Before the first ad call the SDK does not exist yet; making it here keeps the order of
    // a script free.
    return sdk::ads::AdSdk::Get().Configure(args[1], args[2], error);
  }
  if (args[0] == "click" && args.size() == 2) {
    const int type = sdk::ads::AdTypeFromWord(args[1]);
    if (type == 0) {
      error = fmt::format("expected interstitial, banner, rewarded or mrec, got \"{}\"", args[1]);
      return false;
    }
    sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Find();
    if (!sdk || !sdk->SimulateClick(type)) {
      session.out() << "adsim: no " << args[1] << " ad on screen to click\n";
    }
    return true;
  }
  if (args[0] == "keys" && args.size() == 1) {
    for (const std::string& key : sdk::ads::SimConfig::Keys()) session.out() << key << "\n";
    return true;
  }
  error = "usage: adsim set KEY VALUE | adsim click TYPE | adsim keys";
  return false;
}

std::string AdsReport(Session&) {
  const sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Find();
  if (!sdk) return engine::Json{{"sdk", nullptr}}.dump(2);
  return sdk->Report().dump(2);
}

}  // namespace runner
