#include <gtest/gtest.h>

#include <vector>

#include "game/game_module.h"
#include "gameplay/gameplay_scene_fixture.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "presentation/game_tutorial.h"
#include "state/game_manager.h"
#include "state/level_check_target.h"
#include "support/engine_fixture.h"

namespace {

// Stands in for the gameplay controller: counts the level checks a completed task asks for.
struct CheckCounter : engine::Behaviour, LevelCheckTarget {
  int checks = 0;
  void OnLevelCheck(int) override { ++checks; }
  void SetTimerPaused(bool) override {}
};

class GameTutorialTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    GameManager::ResetForNewRun();
    StartRuntime();
    game::RegisterTypes();
    engine::GameObject* controller = engine::CreateGameObject("GameController");
    controller->set_tag("GameController");
    counter_ = controller->AddComponent<CheckCounter>();
    // One open objective, so a single completed task brings the count to exactly 0.
    GameManager::Instance().Objectives = 1;
  }
  void TearDown() override { GameManager::ResetForNewRun(); }

  // Builds a tutorial with the given number of hidden panels. They are listed before the first
  // frame runs, so the tutorial finds them when it starts; 0 leaves the list empty, which is the
  // refused case.
  GameTutorial& Make(int panels) {
    engine::GameObject* frame = engine::CreateGameObject("MsgPanel");
    frame->SetActive(false);
    tutorial_ = engine::CreateGameObject("Tutorial")->AddComponent<GameTutorial>();
    tutorial_->MsgPanel = frame;
    for (int i = 0; i < panels; ++i) {
      engine::GameObject* panel = engine::CreateGameObject("Step" + std::to_string(i + 1));
      panel->SetActive(false);
      tutorial_->Instruction.emplace_back(panel);
    }
    // Lets the tutorial start, which shows the frame and the first panel if there is one.
    Frames(1);
    return *tutorial_;
  }
  // Which panels show, with the frame first.
  std::vector<bool> Showing() const {
    // With three panels, {true, false, true, false} means the frame and the second step show.
    std::vector<bool> shown = {tutorial_->MsgPanel->activeSelf()};
    for (const auto& panel : tutorial_->Instruction) shown.push_back(panel->activeSelf());
    return shown;
  }

  CheckCounter* counter_ = nullptr;
  GameTutorial* tutorial_ = nullptr;
};

TEST_F(GameTutorialTest, StepsThroughThePanelsAndCompletesOneTaskAtTheEnd) {
  GameTutorial& t = Make(3);
  EXPECT_EQ(Showing(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(t.x, 1);

  t.ShowInstruction(2);  // not the step showing
  EXPECT_EQ(Showing(), (std::vector<bool>{true, true, false, false}));

  t.ShowInstruction(1);
  EXPECT_EQ(Showing(), (std::vector<bool>{false, false, false, false}));
  t.ShowInstruction(1);  // between steps: ignored
  t.ShowInstruction(2);
  // Together with the 0.2 below, this brackets the three-second wait from both sides. It also
  // shows that the two ignored calls neither restarted the wait nor cut it short.
  Seconds(2.9f);
  EXPECT_EQ(Showing(), (std::vector<bool>{false, false, false, false}));
  Seconds(0.2f);
  EXPECT_EQ(Showing(), (std::vector<bool>{true, false, true, false}));

  t.ShowInstruction(2);
  Seconds(3.1f);
  EXPECT_EQ(Showing(), (std::vector<bool>{true, false, false, true}));
  t.ShowInstruction(3);
  // The last step waits as long as the others before its task counts, so no check may have come
  // yet.
  Seconds(2.9f);
  EXPECT_EQ(counter_->checks, 0);
  Seconds(0.2f);
  EXPECT_EQ(counter_->checks, 1);
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  EXPECT_EQ(Showing(), (std::vector<bool>{false, false, false, false}));
  // There is no fourth panel; the call must neither show anything nor complete a second task.
  t.ShowInstruction(4);
  Seconds(4);
  EXPECT_EQ(counter_->checks, 1) << "the task is reported once";
}

TEST_F(GameTutorialTest, AcknowledgingWhileTimeStandsStillStartsItAgain) {
  GameTutorial& t = Make(2);
  engine::Time::set_timeScale(0);
  t.ShowInstruction(1);
  // The scale is back at 1 as soon as the call returns, so the wait for the next step can run.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Seconds(3.1f);
  EXPECT_EQ(Showing(), (std::vector<bool>{true, false, true}));
}

TEST_F(GameTutorialTest, AnEmptyListIsRefusedWithTheObjectNamed) {
  GameTutorial& t = Make(0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "GameTutorial on \"Tutorial\" has no Instruction panels; the tutorial does not run"));
  EXPECT_FALSE(t.MsgPanel->activeSelf());
  EXPECT_FALSE(t.nextMsg);
  t.ShowInstruction(0);
  t.ShowInstruction(1);
  // Longer than the three-second wait, so a completion that came late would be caught as well.
  Seconds(4);
  EXPECT_EQ(counter_->checks, 0);
}

}  // namespace

namespace {

using testing_support::GameplaySceneTest;
using TutorialSceneTest = GameplaySceneTest;

TEST_F(TutorialSceneTest, DayLevelOneOpensWithTheTipsAndTheirTaskLeadsToTheFirstMarker) {
  KRT_GameController& c = StartLevel(1);
  c.Init();
  Frames(2);
  // The tutorial is the first of three objectives; finishing it leaves the 2 expected below.
  EXPECT_EQ(GameManager::Instance().Objectives, 3);
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    const std::string ok = "Canvas/Tutorial/Step" + std::to_string(step) + "/OK";
    ASSERT_TRUE(Find(ok.c_str())->GetComponent<engine::Button>()->Click());
    // Outlasts the wait, so the next step's button is on show before the loop clicks it.
    Seconds(3.1f);
  }
  EXPECT_EQ(GameManager::Instance().Objectives, 2);
  EXPECT_FALSE(Shown(c.Levels[0].Objectives[0].FinishPoint)) << "the tutorial is put away";
  EXPECT_TRUE(Shown(c.Levels[0].Objectives[1].FinishPoint));
  EXPECT_EQ(c.Game_Elements.InstructionText->text, c.Levels[0].Objectives[1].Instruction);
}

TEST_F(TutorialSceneTest, ATipAcknowledgedUnderThePausePanelLeavesTheLevelPaused) {
  KRT_GameController& c = StartLevel(1);
  c.Init();
  Frames(2);
  c.PauseGame();
  // Cut to whole seconds, so the later comparison ignores a change within the same second.
  const int timeLeft = static_cast<int>(c.LevelTime);
  Find("Canvas/Tutorial/Step1/OK")->GetComponent<engine::Button>()->Click();
  // Unlike on the bare panels, where acknowledging restarts stopped time, the click here must
  // leave the scale at 0.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  Seconds(3.1f);
  EXPECT_EQ(static_cast<int>(c.LevelTime), timeLeft) << "the countdown stood still";
  EXPECT_TRUE(Find("Canvas/Tutorial/Step1")->activeSelf()) << "the tip waits for the game to resume";
  c.ResumeGame();
  // The same click that had no effect under the pause panel now puts the tip away at once.
  Find("Canvas/Tutorial/Step1/OK")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(Find("Canvas/Tutorial/Step1")->activeSelf());
}

TEST_F(TutorialSceneTest, ItsTaskDoneAnotherWayTakesTheShowingTipAlong) {
  KRT_GameController& c = StartLevel(1);
  c.Init();
  Frames(2);
  ASSERT_TRUE(Find("Canvas/Tutorial/Step1")->activeSelf());
  // Completes the objective directly, without an OK click; one frame later both the tip and its
  // frame must be gone.
  GameManager::Instance().TaskComplete();
  Frames(1);
  EXPECT_FALSE(Find("Canvas/Tutorial/Step1")->activeSelf());
  EXPECT_FALSE(Find("Canvas/Tutorial/MsgPanel")->activeSelf());
}

}  // namespace
