/*
 * Brings levels to a win or a loss and checks what follows: panels, sounds, the clock, saved
 * progress, analytics and scene reloads. A test starts a level through the fixture, decides it
 * through GameManager, the countdown or the controller, then lets simulated time pass until the
 * delayed panel is due. Levels up to 15 begin only with Init, which the helpers call, while later
 * ones begin as the scene starts. GameManager, SaveData and the controller are shared through
 * static instances. A scene load replaces the controller, so tests fetch its instance again
 * afterwards.
 */
#include <gtest/gtest.h>

#include "gameplay/gameplay_scene_fixture.h"
#include "packs/vehicles/vehicle_control.h"
#include "platform/prefs.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"

namespace {

using testing_support::GameplaySceneTest;

class ControllerOutcomeTest : public GameplaySceneTest {
 protected:
  // For tests that keep the scene's own objectives and time. Levels from 16 up have already begun
  // when StartLevel returns, so Init is called just for the earlier ones, and the frame after it
  // lets the first tick run.
  KRT_GameController& Begin(int level, int mode = 0) {
    KRT_GameController& c = StartLevel(level, mode);
    if (level <= 15) {
      c.Init();
      Frames(1);
    }
    return c;
  }
  // A city level trimmed to one objective and 20 seconds, whatever the scene's rides hold.
  KRT_GameController& BeginShort(int level, int mode = 0) {
    // The record is changed between StartLevel and Init because Init takes the objectives and the
    // time from it. A level from 16 up would already be running by then, so this helper suits
    // levels up to 15. With one objective left, a single TaskComplete wins. Levels count from 1
    // and entries from 0, so level 15 is entry 14.
    KRT_GameController& c = StartLevel(level, mode);
    Level_Data& data = c.Levels[static_cast<size_t>(level - 1)];
    data.Objectives.resize(1);
    data.isTimeBased = true;
    data.Minutes = 0;
    data.Seconds = 20;
    c.Init();
    Frames(1);
    return c;
  }
  // Runs until the timer text reads `text`, at most `limit` seconds.
  bool RunUntilTimer(KRT_GameController& c, const std::string& text, float limit = 120) {
    // Counts 60 frames to the second, so the default limit is 7200 frames. The text is read before
    // a frame is run, so a timer that already matches returns true without moving the game on.
    for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
      if (TimerText(c) == text) return true;
      Frames(1);
    }
    return false;
  }
};

TEST_F(ControllerOutcomeTest, LastFifteenSecondsTurnRedAndTimeOutLoses) {
  KRT_GameController& c = BeginShort(15);  // 20 s, one objective
  // Stopping at 00:16 and again at 00:15 pins the threshold: one second earlier the text is not
  // yet red and the countdown sound is still off.
  ASSERT_TRUE(RunUntilTimer(c, "00:16"));
  EXPECT_NE(c.Game_Elements.Timer_txt->color, engine::Color::Red());
  EXPECT_FALSE(Shown(c.SFX_Elements.CountDown));
  ASSERT_TRUE(RunUntilTimer(c, "00:15"));
  EXPECT_EQ(c.Game_Elements.Timer_txt->color, engine::Color::Red());
  EXPECT_TRUE(Shown(c.SFX_Elements.CountDown));
  ASSERT_TRUE(RunUntilTimer(c, "00:00"));
  EXPECT_FALSE(Shown(c.SFX_Elements.CountDown));
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  Seconds(1.1f);  // GameLooseDelay
  EXPECT_TRUE(Shown(c.Game_Elements.LevelFailed));
  EXPECT_EQ(c.Game_Elements.GameOverText->text, "You crashed or ran out of time");
  Seconds(2.1f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(sdk::analytics::Events().back().status, sdk::analytics::ProgressionStatus::Fail);
}

TEST_F(ControllerOutcomeTest, WinStopsTheClockAndShowsThePanelAfterTheDelay) {
  KRT_GameController& c = BeginShort(15);
  ASSERT_TRUE(RunUntilTimer(c, "00:05"));
  GameManager::Instance().TaskComplete();
  // No frame has run since TaskComplete, so the tick must be cancelled within that call, not at
  // its next turn.
  EXPECT_FALSE(c.IsInvoking("GameTimer"));
  EXPECT_FALSE(Shown(c.SFX_Elements.CountDown));
  Seconds(1.0f);
  EXPECT_EQ(TimerText(c), "00:05");
  EXPECT_FALSE(Shown(c.Game_Elements.LevelComplete)) << "GameWinDelay is 1.5 s";
  // 1.0 s and 0.6 s make 1.6 s, just past the delay of 1.5 s.
  Seconds(0.6f);
  EXPECT_TRUE(Shown(c.Game_Elements.LevelComplete));
  EXPECT_EQ(engine::audio::PlayCount("level_complete"), 1);
  Seconds(2.1f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(ControllerOutcomeTest, TimerEdgeCases) {
  struct Case {
    const char* name;
    int minutes;
    int seconds;
    bool clearObjectives;
    bool paused;
    const char* firstText;
    float afterFiveSeconds;
  };
  // The first tick comes at once, so an hour, 3600 s, reads 59:59 after one frame, and five more
  // seconds leave 3599 - 5 = 3594. With no objectives the 30 s are shown but never counted down. A
  // paused timer holds its 90 s and writes no text.
  const Case cases[] = {
      {"an hour", 60, 0, false, false, "59:59", 3594},
      {"no objectives", 0, 30, true, false, "00:30", 30},
      {"paused", 1, 30, false, true, "", 90},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    KRT_GameController& c = StartLevel(1);
    c.Levels[0].Minutes = test.minutes;
    c.Levels[0].Seconds = test.seconds;
    if (test.clearObjectives) c.Levels[0].Objectives.clear();
    // Emptied so that the paused case can tell a timer that wrote nothing from text left by the
    // scene.
    c.Game_Elements.Timer_txt->text = "";
    // Must be set before Init, as the first tick would otherwise be counted within the next frame.
    c.TimerPaused = test.paused;
    c.Init();
    Frames(1);
    EXPECT_EQ(TimerText(c), test.firstText);
    Seconds(5);
    EXPECT_FLOAT_EQ(c.LevelTime, test.afterFiveSeconds);
    EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
  }
}

TEST_F(ControllerOutcomeTest, LastLevelShowsTheFinalPanelAndNextReloadsIt) {
  KRT_GameController& c = Begin(17);
  GameManager::Instance().TaskComplete();
  Seconds(1.6f);
  EXPECT_TRUE(Shown(c.Game_Elements.FinalComplete));
  EXPECT_FALSE(Shown(c.Game_Elements.LevelComplete));
  c.NextLevel();
  Frames(2);
  // There is no level 18 to go to: both the stored level and the newly loaded controller stay at
  // 17.
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 17);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Nexttttttttttttttt"));
  EXPECT_EQ(KRT_GameController::instance->currentLevel, 17);
}

TEST_F(ControllerOutcomeTest, Level15LeadsTo16InTheParkingLotWithoutRaisingModeZeroCounters) {
  KRT_GameController& c = BeginShort(15, 0);
  SaveData& save = *SaveData::Instance;
  // The unlocked level is set to the one being played, so that winning it has something to raise:
  // 15 becomes 16.
  save.Level = 15;
  GameManager::Instance().TaskComplete();
  Seconds(4);
  EXPECT_EQ(save.Level, 16);
  c.NextLevel();
  Frames(2);
  KRT_GameController& next = *KRT_GameController::instance;
  EXPECT_EQ(next.currentLevel, 16);
  EXPECT_TRUE(Shown(next.Game_Elements.parkingenv));
  GameManager::Instance().TaskComplete();
  Seconds(4);
  // Winning level 16 would make a counter 17 if it were raised; both stay at 16.
  EXPECT_EQ(SaveData::Instance->Level3, 16) << "mode 0 raises nothing from level 16";
  EXPECT_EQ(SaveData::Instance->Level, 16);
}

TEST_F(ControllerOutcomeTest, RetryReloadsTheSameLevelAfterFourSeconds) {
  KRT_GameController& c = Begin(2);
  GameManager::Instance().GameLoose(0);
  Seconds(4);
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  // The reference turns false once its object is destroyed, which is how the test sees the reload
  // without touching the old controller.
  engine::Ref<KRT_GameController> old = &c;
  c.RetryLevel();
  // The loss panel had stopped time, so the retry must start it again at once or its four-second
  // wait would never end.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown(c.Game_Elements.LoadingScreen));
  // 3.9 s and then 0.2 s bracket the wait: the old scene is alive before 4 s and gone at 4.1 s.
  Seconds(3.9f);
  EXPECT_TRUE(old);
  Seconds(0.2f);
  EXPECT_FALSE(old) << "the scene was loaded again";
  EXPECT_EQ(KRT_GameController::instance->currentLevel, 2);
}

// A loss is final: a completion reported later pays nothing and plays no win.
TEST_F(ControllerOutcomeTest, CompletionAfterALossChangesNothing) {
  KRT_GameController& c = Begin(2);  // one objective
  GameManager::Instance().GameLoose(0);
  GameManager::Instance().TaskComplete();  // count 0, status "Loose"
  EXPECT_EQ(engine::audio::PlayCount("level_complete"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Level 2 is already decided"));
  // Longer than both the loss delay of 1 s and the win delay of 1.5 s, so a win panel still
  // pending would have shown by now.
  Seconds(3.5f);
  EXPECT_TRUE(Shown(c.Game_Elements.LevelFailed));
  EXPECT_FALSE(Shown(c.Game_Elements.LevelComplete));
}

// Before a city level begins no task is counted yet; a crash then is a loss all the same.
TEST_F(ControllerOutcomeTest, ALossBeforeTheLevelBeginsIsALossAndPaysNothing) {
  InitializeGame();
  KRT_GameController& c = StartLevel(2, 0);  // the tips not read: no objective counted yet
  // Zero is also the count left once the last objective is done, so the loss here must not be
  // taken for a finished level.
  ASSERT_EQ(GameManager::Instance().Objectives, 0);
  const int unlocked = SaveData::Instance->Level;
  GameManager::Instance().GameLoose(0);
  EXPECT_EQ(engine::audio::PlayCount("level_complete"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Cash"), 0);
  Seconds(3.5f);
  EXPECT_TRUE(Shown(c.Game_Elements.LevelFailed));
  EXPECT_FALSE(Shown(c.Game_Elements.LevelComplete));
  EXPECT_EQ(sdk::analytics::Events().back().status, sdk::analytics::ProgressionStatus::Fail);
  EXPECT_EQ(SaveData::Instance->Level, unlocked) << "a loss unlocks nothing";
}

TEST_F(ControllerOutcomeTest, UnknownFailureReasonIsReportedAndThePanelStillShows) {
  KRT_GameController& c = Begin(2);
  GameManager::Instance().GameLoose(3);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Game over reason for index 3 does not exist !"));
  Seconds(1.1f);
  EXPECT_TRUE(Shown(c.Game_Elements.LevelFailed));
  // With no reason at index 3, the panel comes up without its reason object.
  EXPECT_FALSE(Shown(c.Game_Elements.ReasonObject));
}

// The player never got in: once the level is decided, win or loss, the car stops blinking
// that it waits for its driver, and stays so under the panel.
TEST_F(ControllerOutcomeTest, TheCarStopsShowingItWaitsOnceTheLevelIsDecided) {
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing; the controller is
    // passed in for the bump case, which goes through it rather than GameManager.
    const char* what;
    void (*decide)(KRT_GameController&);
  };
  const Case cases[] = {
      {"won", [](KRT_GameController&) { GameManager::Instance().TaskComplete(); }},
      {"lost", [](KRT_GameController&) { GameManager::Instance().GameLoose(0); }},
      {"bumped too often", [](KRT_GameController& c) { c.ShowBumpFailure(); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    KRT_GameController& c = BeginShort(15);
    const engine::GameObject* car = SelectionController::instance ? SelectionController::instance->spawned() : nullptr;
    const auto* control = car ? car->GetComponent<vehicles::VehicleControl>() : nullptr;
    ASSERT_NE(control, nullptr);
    // Checked first, since lights that were never on would make the later checks pass for nothing.
    ASSERT_TRUE(control->waitingLights && control->Unattended()) << "the car waits while the level runs";
    test.decide(c);
    EXPECT_FALSE(control->waitingLights);
    Seconds(2.0f);
    // Either panel will do, as the cases end differently; 2 s is past both delays.
    EXPECT_TRUE(Shown(c.Game_Elements.LevelComplete) || Shown(c.Game_Elements.LevelFailed));
    EXPECT_FALSE(control->waitingLights);
  }
}

}  // namespace
