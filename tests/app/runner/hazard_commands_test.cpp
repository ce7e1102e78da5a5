#include <gtest/gtest.h>

#include <string>

#include "game/game_module.h"
#include "gameplay/hazards.h"
#include "packs/vehicles/engine_sound.h"
#include "platform/audio.h"
#include "platform/json.h"
#include "platform/object.h"
#include "state/game_manager.h"
#include "state/preference_keys.h"
#include "support/game_assets_overlay.h"
#include "support/runner_fixture.h"

namespace {

// The first parking level of the day of the fixture scene (a cone ahead, a traffic car on
// the right), reached through the level selection, driven with the player's own inputs.
class HazardCommandsTest : public testing_support::RunnerTest {
 protected:
  // Button 1 of the day parking panel leads to Level16, as the obstacle paths in the report show.
  // The final wait covers the loading, so a `drive` that follows finds the level running.
  static constexpr const char* kStart =
      "pref set DayNight 2\nload LevelSelection\nframes 2\nclick Canvas/Panels/DayParking/1\nwait 4.5\n";

  void SetUp() override {
    testing_support::OverlayGameAssets(options_.assetsDir);
    game::ResetForNewRun();
  }
  void TearDown() override { game::ResetForNewRun(); }
  void AfterScript(runner::Session&) override {
    const engine::GameObject* panel = engine::GameObject::Find("Canvas/LevelFailed");
    failedPanelShown_ = panel && panel->activeInHierarchy();
    const engine::GameObject* reason = engine::GameObject::Find("Canvas/LevelFailed/Reason");
    reasonShown_ = reason && reason->activeInHierarchy();
    engineHeard_ = false;
    for (const vehicles::EngineSound* sound : engine::FindObjectsOfType<vehicles::EngineSound>()) {
      const engine::AudioSource* source = sound->source.get();
      engineHeard_ = engineHeard_ || (source && source->isPlaying() && !engine::AudioListener::pause());
    }
  }
  // The last JSON object printed.
  engine::Json LastReport() const {
    const std::string out = out_.str();
    return engine::Json::parse(out.substr(out.rfind("\n{") + 1), nullptr, false);
  }

  bool failedPanelShown_ = false;
  bool reasonShown_ = false;
  bool engineHeard_ = false;
};

TEST_F(HazardCommandsTest, DrivingIntoTheConeFiveTimesFailsTheLevel) {
  // Into the cone ahead and back, four times: the level goes on.
  std::string script = kStart;
  for (int bump = 0; bump < 4; ++bump) script += "drive 1 0\nwait 2\ndrive -1 0\nwait 1.5\n";
  script += "dump hazards\n";
  ASSERT_EQ(Run(script), runner::ExitCode::Ok) << err_.str();
  engine::Json report = LastReport();
  EXPECT_EQ(report["Count"], 4);
  EXPECT_FALSE(failedPanelShown_);
  EXPECT_TRUE(engineHeard_);
  ASSERT_EQ(report["obstacles"].size(), 3u);
  EXPECT_EQ(report["obstacles"][0]["path"], "Levels/Level16/Cone1");
  EXPECT_EQ(report["obstacles"][0]["flashing"], true);
  EXPECT_EQ(report["obstacles"][1]["flashing"], false);

  game::ResetForNewRun();
  ASSERT_EQ(Run(script + "drive 1 0\nwait 2\ndrive 0 0 1\nwait 4\ndump hazards\n"), runner::ExitCode::Ok);
  report = LastReport();
  EXPECT_EQ(report["Count"], 5);
  EXPECT_TRUE(failedPanelShown_);
  EXPECT_FALSE(reasonShown_) << "the bump path shows the bare panel";
  EXPECT_FALSE(engineHeard_) << "the engine falls silent under the failure panel";
  EXPECT_EQ(report["obstacles"][0]["flashing"], false) << "six flips are over";
  EXPECT_EQ(report["obstacles"][0]["colour"], "white");
}

TEST_F(HazardCommandsTest, AfterTheFifthBumpNeitherATaskNorTheCountdownDecidesTheLevelAgain) {
  std::string script = kStart;
  for (int bump = 0; bump < 5; ++bump) script += "drive 1 0\nwait 2\ndrive -1 0\nwait 1.5\n";
  // Two tasks would win this level if it were still open. The bumps take 5 x 3.5 = 17.5 seconds,
  // and with 120 more the script outlasts a countdown that stands at 119 just after the start.
  script += "drive 0 0 1\ntask\ntask\nwait 120\ndump game\n";
  ASSERT_EQ(Run(script), runner::ExitCode::Ok) << err_.str();
  EXPECT_TRUE(failedPanelShown_);
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Info, "Analytics progression Complete"));
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Info, "Analytics progression Fail"))
      << "the bump path reports no loss, and the countdown stopped with it";
  EXPECT_EQ(pref_keys::Cash.Get(), 0) << "nothing paid over the failure panel";
}

TEST_F(HazardCommandsTest, SteeringIntoTheTrafficCarLosesTheLevelWithItsReason) {
  // Wait for the traffic car to turn up its lane on the right and draw level, then steer
  // across into its side (a car pulling out in front of it, it would brake for).
  const std::string script =
      std::string(kStart) + "wait 5\ndrive 0.6 1\nwait 1\ndrive 0.6 0\nwait 3\ndrive 0 0 1\nwait 1\ndump game\n";
  ASSERT_EQ(Run(script), runner::ExitCode::Ok) << err_.str();
  EXPECT_EQ(LastReport()["GameManager"]["GameStatus"], "Loose");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Collided"));
  EXPECT_TRUE(failedPanelShown_);
  EXPECT_TRUE(reasonShown_);
  EXPECT_EQ(gameOver::Count, 0);
}

}  // namespace
