/*
 * Drives GameManager, directly or through the operations registered for KRTDemo, and watches what
 * reaches a fake controller. StartScene registers the types, writes a scene and loads it; Demo
 * then looks up the component and its operation by name and calls it. Results are read from the
 * singleton's fields, the calls the fake recorded and the logged warnings.
 */
#include "state/game_manager.h"

#include <vector>

#include "platform/registry.h"
#include "state/krt_demo.h"
#include "state/level_check_target.h"
#include "state/register_state_types.h"
#include "state_fixture.h"

namespace {

using engine::Json;
using engine::LogLevel;

// Records the calls it gets, in order, instead of acting on them. It is also a Behaviour, so a
// scene can create it by its registered name.
class FakeController : public engine::Behaviour, public LevelCheckTarget {
 public:
  void OnLevelCheck(int reasonIndex) override { checks.push_back(reasonIndex); }
  void SetTimerPaused(bool paused) override { pauses.push_back(paused); }
  std::vector<int> checks;
  std::vector<bool> pauses;
};

class GameManagerTest : public state_testing::StateTest {
 protected:
  // A gameplay-like scene: the tagged controller and a demo panel; `tagged` false leaves the tag off.
  void StartScene(bool tagged = true) {
    RegisterStateTypes();
    // Must come before the scene is loaded, because the scene refers to the component by this
    // name.
    engine::RegisterComponent<FakeController>("FakeController");
    WriteScene("Play", Json::array({
                           {{"name", "Controller"},
                            {"tag", tagged ? "GameController" : "Untagged"},
                            {"components", Json::array({{{"type", "FakeController"}}})}},
                           {{"name", "Demo"}, {"components", Json::array({{{"type", "KRTDemo"}}})}},
                       }));
    WriteProject({"Play"});
    StartRuntime();
    runtime().LoadSceneImmediately("Play");
    controller_ = engine::FindObjectOfType<FakeController>();
    ASSERT_NE(controller_, nullptr);
  }
  // Calls a demo control the way a button binding does.
  void Demo(const char* operation, int argument = 0) {
    auto* demo = engine::FindObjectOfType<KRTDemo>();
    ASSERT_NE(demo, nullptr);
    // Going through the registry means a test also fails when KRTDemo stops offering the operation
    // under that name.
    const engine::TypeInfo* type = engine::Registry::Find("KRTDemo");
    ASSERT_NE(type, nullptr);
    const engine::OperationInfo* op = type->FindOperation(operation);
    ASSERT_NE(op, nullptr) << operation;
    op->call(type->self(demo), argument);
  }

  GameManager& game() { return GameManager::Instance(); }
  // Borrowed from the loaded scene; not to be used once its object is destroyed.
  FakeController* controller_ = nullptr;
};

TEST_F(GameManagerTest, FreshSingletonHoldsStartValues) {
  const GameManager& fresh = GameManager::Instance();
  EXPECT_EQ(&fresh, &GameManager::Instance());
  EXPECT_FALSE(fresh.Initialized);
  EXPECT_EQ(fresh.CurrentLevel, 1);
  EXPECT_EQ(fresh.CurrentPlayer, 1);
  EXPECT_EQ(fresh.GameStatus, "");
  EXPECT_EQ(fresh.Objectives, 0);
  EXPECT_FALSE(fresh.SessionAd);
}

TEST_F(GameManagerTest, TaskCompleteCountsDownToZeroAndChecksEveryTime) {
  StartScene();
  game().Objectives = 2;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Demo("TaskComplete");
    seen.push_back(game().Objectives);
  }
  // From 2 the count goes to 1, then 0, and stays there on the third call, yet each call still
  // sends a level check with reason 0.
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(controller_->checks, (std::vector<int>{0, 0, 0}));
}

TEST_F(GameManagerTest, LevelIsLostOnceWithTheFirstReason) {
  StartScene();
  Demo("GameLoose", 3);
  // The status is already "Loose" here, so this call only warns and reason 1 does not reach the
  // controller.
  Demo("GameLoose", 1);

  EXPECT_EQ(game().GameStatus, "Loose");
  EXPECT_EQ(controller_->checks, (std::vector<int>{3}));
  EXPECT_EQ(log_.Count(LogLevel::Warning, "Game loose being called multiple times !"), 1u);

  game().GameStatus.clear();  // the next level start
  game().GameLoose(0);
  EXPECT_EQ(controller_->checks, (std::vector<int>{3, 0}));
}

TEST_F(GameManagerTest, PauseAndResumeReachTheTimer) {
  StartScene();
  Demo("PauseTimer");
  Demo("ResumeTimer");
  EXPECT_EQ(controller_->pauses, (std::vector<bool>{true, false}));
}

TEST_F(GameManagerTest, WithoutTaggedControllerEveryReportWarnsAndChangesNothing) {
  const struct {
    const char* operation;
    int argument;
  } cases[] = {{"TaskComplete", 0}, {"GameLoose", 2}, {"PauseTimer", 0}, {"ResumeTimer", 0}};
  // The fake is in the scene but has no tag, which shows that finding it by type is not enough.
  StartScene(false);
  game().Objectives = 2;
  for (const auto& c : cases) {
    log_.Clear();
    Demo(c.operation, c.argument);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, std::string("GameManager.") + c.operation)) << c.operation;
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"GameController\"")) << c.operation;
  }
  // With no controller to tell, the call must leave the state as it was: the count stays at 2 and
  // no loss is recorded.
  EXPECT_EQ(game().Objectives, 2);
  EXPECT_EQ(game().GameStatus, "");
  EXPECT_TRUE(controller_->checks.empty());
  EXPECT_TRUE(controller_->pauses.empty());
}

TEST_F(GameManagerTest, ControllerIsLookedUpAtEveryCall) {
  StartScene();
  game().Objectives = 3;
  game().TaskComplete();
  engine::Destroy(&controller_->gameObject());
  // One frame runs so that the destroyed object is gone before the next call looks for it.
  Frames(1);

  game().TaskComplete();

  // The first call took 3 to 2; the second found no controller and left it there.
  EXPECT_EQ(game().Objectives, 2);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "GameManager.TaskComplete"));
}

TEST_F(GameManagerTest, TaggedObjectWithoutControllerWarns) {
  RegisterStateTypes();
  WriteScene("Play", Json::array({{{"name", "Empty"}, {"tag", "GameController"}}}));
  WriteProject({"Play"});
  StartRuntime();
  runtime().LoadSceneImmediately("Play");

  game().PauseTimer();

  // Here the tag is found, so the warning names the object that has it.
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "\"Empty\""));
}

}  // namespace
