/*
 * Checks how a level comes to life when the GamePlay scene loads. Levels from 16 up begin with the
 * scene, while city levels wait for Init, called directly or brought about by getting into the
 * car. Most tests load through StartLevel, change the level record if they need to before Init
 * reads it, then run frames so that ticks and delayed steps happen. The rest covers incomplete
 * level data, the choice of vehicle and camera, and the wait before the garage loads.
 */
#include <gtest/gtest.h>

#include "gameplay/gameplay_scene_fixture.h"
#include "packs/vehicles/ai_vehicle.h"
#include "packs/vehicles/follow_cameras.h"
#include "packs/vehicles/input_controller.h"
#include "platform/prefs.h"

namespace {

using testing_support::GameplaySceneTest;
using ControllerStartupTest = GameplaySceneTest;

TEST_F(ControllerStartupTest, ParkingLevelActivatesAtSceneStartAndItsFirstTickCounts) {
  KRT_GameController& c = StartLevel(16);
  EXPECT_TRUE(Shown(c.Game_Elements.parkingenv));
  EXPECT_FALSE(Shown(c.Game_Elements.CityEnv));
  EXPECT_FALSE(Shown(c.Game_Elements.minimap));
  EXPECT_TRUE(Shown(c.Game_Elements.hitbtn));
  EXPECT_EQ(GameManager::Instance().Objectives, 1);
  EXPECT_EQ(c.FinishCount, 1);
  EXPECT_FLOAT_EQ(c.LevelTime, 59.0f) << "the first tick comes at once";
  EXPECT_EQ(TimerText(c), "00:59");
  EXPECT_EQ(engine::Prefs::GetInt("talvek"), 1);
  EXPECT_EQ(sdk::analytics::Events().front().progression2, "level_16");
}

TEST_F(ControllerStartupTest, CityLevelWaitsForInitThenKeepsOnlyItsOwnRoot) {
  KRT_GameController& c = StartLevel(1);
  EXPECT_EQ(c.Game_Elements.Mobilemessage->text, "");
  EXPECT_FLOAT_EQ(c.LevelTime, 0.0f);
  EXPECT_FALSE(c.IsInvoking("GameTimer"));
  // LevelTime is still 0 here, so this text comes from the level's record and not from the running
  // clock.
  EXPECT_EQ(TimerText(c), "01:30") << "before the get-in, the countdown to come, not 00:00";
  // Shows that the second root exists beforehand; without it, the check after Init that the other
  // roots are gone would prove little.
  EXPECT_TRUE(c.Levels[1].LevelObject) << "no root destroyed before Init";
  // Two seconds without Init would show a clock that had started by itself.
  Seconds(2);
  EXPECT_FLOAT_EQ(c.LevelTime, 0.0f);

  c.Init();
  Frames(1);
  EXPECT_TRUE(Shown(c.Levels[0].LevelObject));
  for (size_t i = 1; i < c.Levels.size(); ++i) EXPECT_FALSE(c.Levels[i].LevelObject) << "entry " << i;
  EXPECT_EQ(TimerText(c), "01:29") << "90 seconds, and the first tick already counted";
  // Day level 1 opens with the tutorial, shown as its first objective.
  EXPECT_EQ(c.Game_Elements.InstructionText->text, "Level 1: read the tips");
  EXPECT_TRUE(Shown(c.Levels[0].Objectives[0].FinishPoint));
  // Objectives open one at a time, so the second finish point stays hidden while the first is
  // current.
  EXPECT_FALSE(Shown(c.Levels[0].Objectives[1].FinishPoint));
  EXPECT_NE(Find("SFXController/FX_AudioSource"), nullptr);
}

TEST_F(ControllerStartupTest, GettingIntoTheCarBeginsACityLevelOnce) {
  KRT_GameController& c = StartLevel(2);
  Frames(1);
  ASSERT_TRUE(vehicles::InputController::instance);
  vehicles::InputController::instance->GetIn();
  Seconds(4);
  // A parking level also reads 1 after its one start, so a second beginning would be expected to
  // show in this count.
  EXPECT_EQ(c.FinishCount, 1);
  EXPECT_EQ(GameManager::Instance().Objectives, static_cast<int>(c.Levels[1].Objectives.size()));
  EXPECT_TRUE(GameManager::Instance().Initialized) << "the first start ran with the level";
}

TEST_F(ControllerStartupTest, EmptyInstructionAndMissingObjectivesAreReported) {
  KRT_GameController& c = StartLevel(1);
  // Entry 0 and objective 1 are reported as Level->1 Objective->2, since the message counts both
  // from 1.
  c.Levels[0].Objectives[1].Instruction.clear();
  c.Init();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Please write insctruction for Level->1 Objective->2 in the inspector !"));

  // This loads the scene again, so the controller held in c belongs to the earlier one and must
  // not be used from here on.
  KRT_GameController& empty = StartLevel(1);
  empty.Levels[0].Objectives.clear();
  empty.Init();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "No Objectives have been defined in the inspector !"));
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
}

TEST_F(ControllerStartupTest, ALevelWithoutASpawnPointReturnsToTheLevelSelection) {
  GameManager::Instance().CurrentLevel = 3;  // the fixture's level 3 is an empty record
  // The scene is loaded directly, not through StartLevel, because no playable level comes of it:
  // the game goes on to LevelSelection, and the frames that follow let that change happen.
  ASSERT_TRUE(runtime().LoadSceneImmediately("GamePlay"));
  Frames(3);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Level 3 has no player spawn point"));
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LevelSelection");
}

TEST_F(ControllerStartupTest, SpawnerPlacesTheChosenVehicleAndHandsOverTheCameraFromLevel16) {
  struct Case {
    int level;
    int selected;
    const char* expectedTemplate;
    bool parking;
  };
  // Index 1 gives the Pickup and index 0 the Sedan. Index 7 names no template, so the spawner
  // reports it and falls back to the Sedan. Levels 15 and 16 lie on either side of the change from
  // starting on foot to starting in the car.
  const Case cases[] = {{15, 1, "Pickup", false}, {16, 0, "Sedan", true}, {15, 7, "Sedan", false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.level);
    // Stored before StartLevel, because the spawner reads the choice while the level starts.
    engine::Prefs::SetInt("SelectedIndex", test.selected);
    KRT_GameController& c = StartLevel(test.level);
    SelectionController* spawner = SelectionController::instance.get();
    ASSERT_NE(spawner, nullptr);
    engine::GameObject* car = spawner->spawned();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), test.expectedTemplate);
    const engine::Vec3 spawn = c.Levels[static_cast<size_t>(test.level - 1)].PrimaryPlayer.SpawnPoint->position();
    EXPECT_NEAR(glm::length(car->transform().position() - spawn), 0.0f, 0.05f);
    auto* vehicleCamera = spawner->maincamera->GetComponent<vehicles::VehicleFollowCamera>();
    // On foot, the player figure and its camera are on; in a parking level the vehicle camera
    // takes over and the car counts as the player's. Both cameras sit on the same object, so
    // exactly one of them may be enabled.
    EXPECT_EQ(spawner->Playerthird->activeSelf(), !test.parking);
    EXPECT_EQ(vehicleCamera->enabled(), test.parking);
    EXPECT_EQ(spawner->maincamera->GetComponent<vehicles::CharacterFollowCamera>()->enabled(), !test.parking);
    const auto status = car->GetComponent<vehicles::AIVehicle>()->vehicleStatus;
    EXPECT_EQ(status == vehicles::VehicleStatus::Player, test.parking);
    if (test.parking) {
      EXPECT_EQ(vehicleCamera->target.get(), &car->transform());
    }
  }
  // Comes from the last case alone; the log outlives the scene loads, so it can be checked after
  // the loop.
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "SelectedIndex 7 names no vehicle template"));
}

TEST_F(ControllerStartupTest, GarageShowsItsPanelAtOnceAndLoadsAfterFiveScaledSeconds) {
  StartLevel(1);
  SelectionController* spawner = SelectionController::instance.get();
  spawner->Garrage();
  // Checked before any frame runs, so Garrage itself must show the panel.
  EXPECT_TRUE(spawner->Loading->activeSelf());
  engine::Time::set_timeScale(0);
  // Six seconds is longer than the wait of five, so a wait on unscaled time would have ended here.
  Seconds(6);
  EXPECT_FALSE(spawner->async) << "a paused game holds the garage wait";
  engine::Time::set_timeScale(1);
  // None of the wait was used up while time stood still, so the full five seconds must pass now;
  // 5.1 s goes just beyond them.
  Seconds(5.1f);
  EXPECT_TRUE(spawner->async);
}

}  // namespace
