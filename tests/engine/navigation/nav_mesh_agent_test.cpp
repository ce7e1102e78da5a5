/*
 * Walks agents over known distances at a known speed and checks where they stand and how much path
 * is left. Most expected values are speed times seconds, with a default speed of 2 units per
 * second. Without a planner of its own a test gets a straight walk; the others install a planner,
 * through one shared setting, that adds a corner or finds no way. Switching off, freezing time and
 * replacing the planner in mid-walk are checked against the same arithmetic.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/navigation.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vec3;

// Goes around a wall: via a fixed corner, or nowhere at all.
class DetourPlanner final : public engine::PathPlanner {
 public:
  explicit DetourPlanner(std::vector<Vec3> via) : via_(std::move(via)) {}
  // Returns the corners still to be reached, ending with the destination and leaving out the
  // start. An empty list means there is no way.
  std::vector<Vec3> Plan(const Vec3&, const Vec3& to) override {
    if (blocked) return {};
    std::vector<Vec3> corners = via_;
    corners.push_back(to);
    return corners;
  }
  // Set this before the planner is handed to SetPathPlanner, which takes over the unique_ptr.
  bool blocked = false;

 private:
  std::vector<Vec3> via_;
};

class NavMeshAgentTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { StartRuntime(); }
  // The planner is not tied to an agent, so it is cleared here to keep one test's detour out of
  // the next test's walk.
  void TearDown() override { engine::navigation::SetPathPlanner(nullptr); }

  NavMeshAgent& Walker(Vec3 start, float speed = 2) {
    engine::GameObject* object = engine::CreateGameObject("walker");
    object->transform().set_position(start);
    auto* agent = object->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    Frames(1);  // started
    return *agent;
  }
};

TEST_F(NavMeshAgentTest, WalksAtItsSpeedOnTheGroundAndArrives) {
  NavMeshAgent& agent = Walker({0, 0.5f, 0});
  ASSERT_TRUE(agent.SetDestination({0, 3, 6}));  // a handle above the ground
  EXPECT_TRUE(agent.hasPath());
  // Measured on the ground: the straight line to the raised handle would be 6.5, from 2.5 up and 6
  // along.
  EXPECT_NEAR(agent.remainingDistance(), 6, 1e-4);

  Seconds(1.5f);
  const Vec3 halfway = agent.transform().position();
  EXPECT_NEAR(halfway.z, 3, 0.05);
  EXPECT_FLOAT_EQ(halfway.y, 0.5f);  // keeps its own height
  EXPECT_NEAR(agent.remainingDistance(), 3, 0.05);
  EXPECT_GT(agent.transform().forward().z, 0.99f);  // faces the way it walks

  // 3.5 s at speed 2 would cover 7 units; the path is 6, so the walk must end exactly on the
  // target.
  Seconds(2);
  EXPECT_EQ(agent.transform().position(), (Vec3{0, 0.5f, 6}));
  EXPECT_NEAR(agent.remainingDistance(), 0, 1e-5);
  Seconds(1);
  EXPECT_EQ(agent.transform().position(), (Vec3{0, 0.5f, 6}));  // no overshoot, no jitter
}

TEST_F(NavMeshAgentTest, SwitchedOffStopsWhereItIsAndResumesToTheSameDestination) {
  NavMeshAgent& agent = Walker({0, 0, 0});
  agent.SetDestination({10, 0, 0});
  Seconds(1);
  agent.set_enabled(false);
  const Vec3 stoppedAt = agent.transform().position();
  EXPECT_NEAR(stoppedAt.x, 2, 0.05);

  Seconds(2);
  EXPECT_EQ(agent.transform().position(), stoppedAt);
  EXPECT_EQ(agent.destination(), (Vec3{10, 0, 0}));

  agent.set_enabled(true);
  // About 8 units are left, which takes 4 s.
  Seconds(5);
  EXPECT_NEAR(agent.transform().position().x, 10, 1e-4);
}

TEST_F(NavMeshAgentTest, CarriedWhileSwitchedOffItWalksOnFromWhereItWasPut) {
  engine::navigation::SetPathPlanner(std::make_unique<DetourPlanner>(std::vector<Vec3>{{0, 0, 4}}));
  NavMeshAgent& agent = Walker({0, 0, 0});
  agent.SetDestination({4, 0, 4});
  // 6 units walked: 4 to the corner and 2 beyond it, so the agent is near (2, 0, 4) when switched
  // off.
  Seconds(3);  // past the corner
  agent.set_enabled(false);
  agent.transform().set_position({0, 0, 0});  // carried back to the start
  agent.set_enabled(true);
  // 4 to the corner plus 4 to the destination, from the new position. A straight line would be
  // about 5.66, and the rest of the old path would miss the first leg. No frame has run since
  // switching on.
  EXPECT_NEAR(agent.remainingDistance(), 8, 1e-4);  // round the corner again, not across
  Seconds(5);
  EXPECT_EQ(agent.transform().position(), (Vec3{4, 0, 4}));
}

TEST_F(NavMeshAgentTest, StopsShortByTheStoppingDistance) {
  struct Case {
    float stoppingDistance;
    float expectedX;
  };
  // The agent halts at 8 minus the stopping distance, as in 8 - 1.5 = 6.5. A distance of 20 is
  // more than the whole path, so it does not set off.
  for (const Case& c : {Case{0, 8}, Case{1.5f, 6.5f}, Case{20, 0}}) {
    SCOPED_TRACE(c.stoppingDistance);
    NavMeshAgent& agent = Walker({0, 0, 0}, 4);
    agent.stoppingDistance = c.stoppingDistance;
    agent.SetDestination({8, 0, 0});
    Seconds(4);
    EXPECT_NEAR(agent.transform().position().x, c.expectedX, 1e-4);
    // What remains is counted to the destination, not to the stopping point, so 1.5 is left in the
    // second case.
    EXPECT_NEAR(agent.remainingDistance(), 8 - c.expectedX, 1e-4);
    // The walker is removed, with a frame for that to happen, before the next case puts its own at
    // the same start.
    engine::Destroy(&agent.gameObject());
    Frames(1);
  }
}

TEST_F(NavMeshAgentTest, FollowsTheCornersOfAReplacedPlanner) {
  engine::navigation::SetPathPlanner(std::make_unique<DetourPlanner>(std::vector<Vec3>{{0, 0, 4}}));
  NavMeshAgent& agent = Walker({0, 0, 0});
  agent.SetDestination({4, 0, 4});
  EXPECT_NEAR(agent.remainingDistance(), 8, 1e-4);

  Seconds(2);  // at the corner, not cutting across
  EXPECT_NEAR(agent.transform().position().x, 0, 0.05);
  EXPECT_NEAR(agent.transform().position().z, 4, 0.05);
  Seconds(3);
  EXPECT_EQ(agent.transform().position(), (Vec3{4, 0, 4}));
}

TEST_F(NavMeshAgentTest, WithNoWayThereIsNoPathAndNoMove) {
  auto planner = std::make_unique<DetourPlanner>(std::vector<Vec3>{});
  planner->blocked = true;
  engine::navigation::SetPathPlanner(std::move(planner));
  NavMeshAgent& agent = Walker({1, 0, 1});
  EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0);
  Seconds(1);
  EXPECT_EQ(agent.transform().position(), (Vec3{1, 0, 1}));
}

TEST_F(NavMeshAgentTest, PlansAgainWhenThePlannerIsReplacedMidWalk) {
  NavMeshAgent& agent = Walker({0, 0, 0});
  agent.SetDestination({0, 0, 10});
  Seconds(1);
  auto planner = std::make_unique<DetourPlanner>(std::vector<Vec3>{});
  planner->blocked = true;
  engine::navigation::SetPathPlanner(std::move(planner));
  // Taken after the replacement but before a frame runs, so even one more step along the old path
  // would show.
  const Vec3 at = agent.transform().position();
  Seconds(1);
  EXPECT_EQ(agent.transform().position(), at);
  EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavMeshAgentTest, StandsStillWhileTimeIsFrozen) {
  NavMeshAgent& agent = Walker({0, 0, 0});
  agent.SetDestination({0, 0, 10});
  engine::Time::set_timeScale(0);
  // Walking uses scaled time, so two real seconds move the agent nowhere.
  Seconds(2);
  EXPECT_EQ(agent.transform().position(), (Vec3{0, 0, 0}));
  engine::Time::set_timeScale(1);
}

}  // namespace
