// Which passengers the autopilot takes to be waiting for the car: it turns the car's handle
// toward them as it comes into a pick-up zone.
#include <gtest/gtest.h>

#include <string>

#include "autopilot/level_player.h"
#include "game/game_module.h"
#include "state/game_manager.h"
#include "support/runner_fixture.h"

namespace {

class WaitingPassengersTest : public testing_support::RunnerTest {
 protected:
  void SetUp() override {
    options_.assetsDir = CURBSIDE_ASSETS_DIR;
    options_.scene = "GamePlay";
    game::ResetForNewRun();
  }
  void TearDown() override { game::ResetForNewRun(); }
  void AfterScript(runner::Session&) override { waiting_ = autopilot::WaitingPassengers().size(); }
  size_t waiting_ = 99;
};

TEST_F(WaitingPassengersTest, RidersAtTheKerbWaitUntilThePickUpCallsThemToTheCar) {
  // Day level 4: two riders at the pick-up on the kerb.
  struct Case {
    const char* name;
    std::string script;
    size_t waiting;
  };
  const std::string start = "frames 2\ngetin\nwait 6\n";
  const Case cases[] = {
      {"at the start", start, 2},
      {"once the meter has filled", start + "driveroute Levels/Level4/PickUp1/Mark\nwait 6\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager::ResetForNewRun();
    GameManager::Instance().CurrentLevel = 4;
    ASSERT_EQ(Run(c.script), runner::ExitCode::Ok) << err_.str();
    EXPECT_EQ(waiting_, c.waiting);
  }
}

}  // namespace
