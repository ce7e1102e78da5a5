// --offline takes effect before the first scene wakes: the consent screen at build position 0
// reads the network in its Awake, so only a start option can make it see none.
#include <gtest/gtest.h>

#include <string>

#include "support/runner_fixture.h"

namespace {

class OfflineStartTest : public testing_support::RunnerTest {
 protected:
  OfflineStartTest() { options_.assetsDir = CURBSIDE_ASSETS_DIR; }
  void AfterScript(runner::Session& session) override { scene_ = session.runtime().activeSceneName(); }
  std::string scene_;
};

struct OfflineCase {
  const char* name;
  bool offline;
  const char* script;
  const char* sceneAfter;
};

TEST_F(OfflineStartTest, TheConsentScreenSeesTheNetworkOfTheStart) {
  const OfflineCase cases[] = {
      {"online start leaves for the splash", false, "wait 4\n", "SplashScreen"},
      {"offline start keeps the consent panel", true, "wait 4\n", "Consent"},
      // A later `network on` does not undo what the screen saw at its start.
      {"offline start, network back later", true, "frames 1\nnetwork on\nwait 4\n", "Consent"},
  };
  for (const OfflineCase& c : cases) {
    SCOPED_TRACE(c.name);
    options_.offline = c.offline;
    ASSERT_EQ(Run(c.script), runner::ExitCode::Ok) << err_.str();
    EXPECT_EQ(scene_, c.sceneAfter);
  }
}

}  // namespace
