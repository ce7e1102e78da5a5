/*
 * Runs short command scripts on the game's own scenes and checks the state that `dump game` prints
 * as JSON. The scene goes into options_ and the level into the GameManager singleton before Run,
 * so the level test resets that singleton and sets the level again ahead of each further run.
 */
#include <gtest/gtest.h>

#include "game/game_module.h"
#include "platform/json.h"
#include "state/game_manager.h"
#include "state/save_data.h"
#include "support/runner_fixture.h"

namespace {

// The game's own scenes, driven through the runner's game commands.
class GameCommandsTest : public testing_support::RunnerTest {
 protected:
  void SetUp() override {
    options_.assetsDir = CURBSIDE_ASSETS_DIR;
    game::ResetForNewRun();
  }
  void TearDown() override {
    game::ResetForNewRun();
  }
  // The last JSON object printed.
  engine::Json LastReport() const {
    const std::string out = out_.str();
    // Looks for the last brace that opens a line, so nested objects must not start at column 0.
    // With no match, npos + 1 wraps to 0 and the whole output is parsed. Malformed text gives a
    // discarded value, not an exception.
    return engine::Json::parse(out.substr(out.rfind("\n{") + 1), nullptr, false);
  }
};

TEST_F(GameCommandsTest, TaskAndLoseDriveTheLevelAndTheReportShowsTheController) {
  options_.scene = "GamePlay";
  GameManager::Instance().CurrentLevel = 16;  // a parking level starts at once
  ASSERT_EQ(Run("frames 2\ndump game\n"), runner::ExitCode::Ok) << err_.str();
  engine::Json report = LastReport();
  EXPECT_EQ(report["KRT_GameController"]["FinishCount"], 1);
  EXPECT_EQ(report["KRT_GameController"]["ObjectivesLeft"], 2);  // park in one bay, then another
  EXPECT_EQ(report["KRT_GameController"]["LevelTime"], 114.0);  // 1:55, less the first tick

  GameManager::ResetForNewRun();
  GameManager::Instance().CurrentLevel = 16;
  // The second `lose` is deliberate: it draws the warning checked below.
  ASSERT_EQ(Run("frames 2\nlose 0\nlose 0\nwait 1\ndump game\n"), runner::ExitCode::Ok);
  EXPECT_EQ(LastReport()["GameManager"]["GameStatus"], "Loose");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Game loose being called multiple times !"));

  GameManager::ResetForNewRun();
  GameManager::Instance().CurrentLevel = 16;
  // Level 16 has two objectives, so two `task` commands bring ObjectivesLeft from 2 to 0.
  ASSERT_EQ(Run("frames 2\ntask\ntask\nwait 4\ndump game\n"), runner::ExitCode::Ok);
  report = LastReport();
  EXPECT_EQ(report["GameManager"]["Objectives"], 0);
  EXPECT_EQ(report["KRT_GameController"]["ObjectivesLeft"], 0);
  EXPECT_TRUE(report["Prefs"]["Cash"] == 100 || report["Prefs"]["Cash"] == 200);
  EXPECT_EQ(Run("lose banana\n"), runner::ExitCode::ScriptError);
}

TEST_F(GameCommandsTest, ReportListsThePurchaseKeysOfTheVehiclesOnShow) {
  options_.scene = "CarSelection";
  ASSERT_EQ(Run("pref set Pickup Unlocked\ndump game\n"), runner::ExitCode::Ok) << err_.str();
  const engine::Json vehicles = LastReport()["VehiclePrefs"];
  EXPECT_EQ(vehicles["Pickup"], "Unlocked");
  // The script sets no value for Sedan, so it is listed as null; contains tells that from an
  // absent key.
  EXPECT_TRUE(vehicles.contains("Sedan"));
  EXPECT_TRUE(vehicles["Sedan"].is_null());
}

}  // namespace
