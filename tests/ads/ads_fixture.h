#pragma once
// An engine with the ad types registered, a scene holding an ad manager, and readers for
// what the simulated SDK was asked.
#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/register_ad_types.h"
#include "platform/app.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "sdk/ads/ad_sdk.h"
#include "support/engine_fixture.h"

namespace ads_testing {

class AdsTest : public testing_support::EngineTest {
 protected:
  AdsTest() { RegisterAdTypes(); }
  // Network, quit and opened addresses are process-wide; later tests start from the defaults.
  ~AdsTest() override { engine::Application::ResetForTests(); }

  // A scene "Game" with the manager and its (hidden) not-loaded panel, and a scene "Other".
  static engine::Json ManagerScene(bool withPanel = true) {
    engine::Json manager = {{"type", "AdManager"}};
    manager["notLoad"] = withPanel ? engine::Json("Ads/NotLoaded") : engine::Json(nullptr);
    return engine::Json::array(
        {{{"name", "Ads"},
          {"components", engine::Json::array({manager})},
          {"children", engine::Json::array({{{"name", "NotLoaded"}, {"active", true}}})}}});
  }

  // Starts with the manager's scene loaded; `settings` are applied before it loads. Called
  // again, it starts over with a new runtime, as a new run would.
  void StartWithManager(std::vector<std::pair<std::string, std::string>> settings = {}, bool withPanel = true) {
    engine_.reset();
    WriteScene("Game", ManagerScene(withPanel));
    WriteScene("Other", engine::Json::array({{{"name", "Thing"}}}));
    WriteProject({"Game", "Other"});
    StartRuntime();
    for (const auto& [key, value] : settings) engine::Settings::Set(key, value);
    ASSERT_TRUE(runtime().LoadSceneImmediately("Game"));
    ASSERT_TRUE(AdManager::instance);
  }

  sdk::ads::AdSdk& sdk() { return sdk::ads::AdSdk::Get(); }
  AdManager& manager() { return *AdManager::instance; }

  // Lets the SDK finish initialising and its default one-second loads.
  void SettleAds() { Seconds(1.5f); }

  size_t CallCount(const std::string& name) const {
    const auto& calls = sdk::ads::AdSdk::Get().calls();
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const sdk::ads::SdkRecord& r) { return r.name == name; }));
  }
  size_t CallCount(const std::string& name, const engine::Json& args) const {
    const auto& calls = sdk::ads::AdSdk::Get().calls();
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const sdk::ads::SdkRecord& r) {
      return r.name == name && r.args == args;
    }));
  }
  std::vector<std::string> CallNamesFrom(size_t first) const {
    const auto& calls = sdk::ads::AdSdk::Get().calls();
    std::vector<std::string> names;
    for (size_t i = first; i < calls.size(); ++i) names.push_back(calls[i].name);
    return names;
  }
  size_t InfoCount(const std::string& text) const {
    size_t count = 0;
    for (const engine::LogLine& line : log_.Lines()) {
      if (line.level == engine::LogLevel::Info && line.text == text) ++count;
    }
    return count;
  }
  static std::string AdLine(const std::string& text) { return std::string(AdManager::kAdTag) + " " + text; }
  static std::string ConsentLine(const std::string& text) {
    return std::string(AdManager::kConsentTag) + " " + text;
  }
};

}  // namespace ads_testing
