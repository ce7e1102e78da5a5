/*
 * Runs short scripts against a project with one scene and one AdManager, to check what the `adsim`
 * commands stage and which of them stop a script. SetUp writes that project into a temporary
 * folder before a test calls Run. The tests then judge the exit code, the printed text in out_ and
 * the reason in err_.
 */
#include <gtest/gtest.h>

#include "support/runner_fixture.h"

namespace {

// Scripts that stage the simulated SDK through the runner and read it back with `dump ads`.
class AdCommandsTest : public testing_support::RunnerTest {
 protected:
  void SetUp() override {
    temp_.Write("assets/project.json", R"({"scenes": ["Menu"]})");
    temp_.Write("assets/settings.json",
                R"({"ad_sdk_app_key": "0123456789abcdef0123456789abcdef0123456789abcdef"})");
    temp_.Write("assets/scenes/Menu.json", R"({"objects": [{"name": "Ads", "components": [{"type": "AdManager"}]}]})");
  }
};

TEST_F(AdCommandsTest, StagedNoFillShowsInTheAdsDump) {
  // The fill is set before the wait, so the interstitial load that happens within those two
  // seconds meets it. The banner still loads, which shows that the key touches one format and
  // leaves the other alone.
  ASSERT_EQ(Run("adsim set interstitial.fill 0\nwait 2\ndump ads\n"), runner::ExitCode::Ok) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("\"name\": \"OnInterstitialFailedToLoad\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"name\": \"OnBannerLoaded\""), std::string::npos);
  EXPECT_NE(out.find("\"name\": \"setUserId\""), std::string::npos) << "calls are listed too";
}

// A bad value, key, ad format or subcommand ends the script with ScriptError and its own reason.
TEST_F(AdCommandsTest, BadCommandsStopTheScriptWithAReason) {
  struct Case {
    const char* script;
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{{"adsim set banner.fill high\n", "expected a finite number"},
                                         // NaN passes every range comparison; it must not pass.
                                         {"adsim set interstitial.load_delay nan\n", "expected a finite number"},
                                         {"adsim set retry_delay nan\n", "expected a finite number"},
                                         {"adsim set interstitial.fill -nan\n", "expected a finite number"},
                                         {"adsim set view_seconds inf\n", "expected a finite number"},
                                         {"adsim set nope 1\n", "unknown ad simulation key"},
                                         {"adsim click popup\n", "expected interstitial, banner"},
                                         {"adsim frobnicate\n", "usage: adsim"}}) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), runner::ExitCode::ScriptError);
    EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
  }
}

TEST_F(AdCommandsTest, ClickReachesOnlyAnAdOnScreen) {
  // Two seconds are enough for the banner to load, as the first test shows, but a loaded banner is
  // not yet on screen. The refused click is printed and the script goes on, so Run still ends with
  // Ok.
  ASSERT_EQ(Run("wait 2\nadsim click banner\ndump ads\n"), runner::ExitCode::Ok) << err_.str();
  EXPECT_NE(out_.str().find("no banner ad on screen"), std::string::npos);
  EXPECT_EQ(out_.str().find("OnBannerClicked"), std::string::npos);
}

}  // namespace
