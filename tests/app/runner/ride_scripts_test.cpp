// Whole rides through the headless runner, driven with the player's own inputs: get in,
// drive to each zone's mark, wait for the meter and the passengers, answer the phone.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/game_module.h"
#include "gameplay/game_objects.h"
#include "gameplay/passenger_companion.h"
#include "state/game_manager.h"
#include "support/runner_fixture.h"

namespace {

class RideScriptsTest : public testing_support::RunnerTest {
 protected:
  void SetUp() override {
    options_.assetsDir = CURBSIDE_ASSETS_DIR;
    options_.scene = "LevelSelection";
    game::ResetForNewRun();
  }
  void TearDown() override { game::ResetForNewRun(); }
};

// The ride test scene's zones lie in the open and are reached straight; the gameplay scenes'
// lie along the streets and are reached along the lanes.
std::string Zone(const char* scene, int level, const char* zone, int settle) {
  const bool rig = std::string(scene) == "RideTest";
  static const std::map<std::string, std::string> kCityNames = {
      {"PickPoint1", "PickUp1"}, {"DropPoint1", "DropOff1"}, {"PickPoint2", "PickUp2"}, {"DropPoint2", "DropOff2"}};
  return std::string(rig ? "driveto" : "driveroute") + " Levels/Level" + std::to_string(level) + "/" +
         (rig ? std::string(zone) : kCityNames.at(zone)) + "/Mark\nwait " + std::to_string(settle) + "\n";
}

// Pick-up and drop-off; with `secondRide`, the call is answered and the second ride follows.
std::string Ride(const char* scene, int level, int car, bool secondRide) {
  std::string script = "pref set SelectedIndex " + std::to_string(car) + "\nlevel " + std::to_string(level) +
                       "\nload " + scene + "\nwait 1\ngetin\nwait 8\n";
  // Day level 1 opens with the tutorial's tips; their last OK hands over to the ride.
  if (std::string(scene) == "GamePlay" && level == 1) {
    for (int step = 1; step <= 3; ++step) {
      script += "click Canvas/Tutorial/Step" + std::to_string(step) + "/OK\nwait 3.5\n";
    }
  }
  script += Zone(scene, level, "PickPoint1", 16);
  script += Zone(scene, level, "DropPoint1", secondRide ? 19 : 8);
  if (secondRide) {
    script += "click Canvas/Mobile/Accept\nwait 1\n";
    script += Zone(scene, level, "PickPoint2", 16);
    script += Zone(scene, level, "DropPoint2", 8);
  }
  return script + "dump game\n";
}

TEST_F(RideScriptsTest, EveryRideIsWonFromPickUpToDropOffOnBothCars) {
  struct Case {
    const char* scene;
    int level;
    int car;  // the ride test scene: 0 two doors, 1 four; the gameplay scenes: 0 Sedan (four doors), 1 Pickup (two)
    bool secondRide;
  };
  const Case cases[] = {
      {"RideTest", 1, 0, false}, {"RideTest", 1, 1, false}, {"RideTest", 2, 0, false},      {"RideTest", 2, 1, false},
      {"RideTest", 3, 0, true},  {"RideTest", 3, 1, true},  {"GamePlay", 4, 0, false},      {"GamePlay", 4, 1, false},
      {"GamePlay", 8, 0, true},  {"GamePlay", 8, 1, true},  {"GamePlayNight", 4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " level " << c.level << " car " << c.car);
    game::ResetForNewRun();
    log_.Clear();
    ASSERT_EQ(Run(Ride(c.scene, c.level, c.car, c.secondRide)), runner::ExitCode::Ok) << err_.str();
    EXPECT_TRUE(
        log_.Contains(engine::LogLevel::Info, "Analytics progression Complete Mode0 level_" + std::to_string(c.level)))
        << out_.str().substr(0, 4000);
    EXPECT_EQ(out_.str().find("driveto:"), std::string::npos) << out_.str().substr(out_.str().find("driveto:"), 200);
    EXPECT_EQ(out_.str().find("driveroute:"), std::string::npos)
        << out_.str().substr(out_.str().find("driveroute:"), 200);
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
  }
}

// Who of the first ride's riders is still outside the car once the pick-up is done.
class WhoIsLeftTest : public RideScriptsTest {
 protected:
  void AfterScript(runner::Session&) override {
    riders_ = 0;
    outside_.clear();
    if (GameObjects* registry = GameObjects::Instance.get()) {
      for (const auto& rider : registry->passengers) {
        if (!rider || !rider->activeInHierarchy()) continue;
        ++riders_;
        const auto* boarding = rider->GetComponent<PassengerCompanion>();
        if (!boarding || boarding->passengerCarStatus != PassengerCarStatus::Sit) outside_ += rider->name() + " ";
      }
    }
  }
  int riders_ = 0;
  std::string outside_;
};

// Riders walk to their own handles past the others' triggers; a lot level's instructions name
// one customer, whichever car takes them.
TEST_F(WhoIsLeftTest, EveryRiderACarHasASeatForGetsInAndALotLevelHasOneCustomer) {
  struct Case {
    const char* scene;
    int level;
    int car;  // 0 Sedan (four doors), 1 Pickup (two)
    int riders;
  };
  const Case cases[] = {
      {"GamePlay", 6, 0, 3},  {"GamePlay", 4, 0, 2},  {"GamePlay", 16, 0, 1},
      {"GamePlay", 16, 1, 1}, {"GamePlayNight", 21, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " level " << c.level << " car " << c.car);
    game::ResetForNewRun();
    const std::string script = "pref set SelectedIndex " + std::to_string(c.car) + "\nlevel " +
                               std::to_string(c.level) + "\nload " + c.scene + "\nwait 1\ngetin\nwait 8\n" +
                               Zone(c.scene, c.level, "PickPoint1", 16);
    ASSERT_EQ(Run(script), runner::ExitCode::Ok) << err_.str();
    EXPECT_EQ(riders_, c.riders);
    EXPECT_EQ(outside_, "") << "left outside the car";
  }
}

TEST_F(RideScriptsTest, AFinishFlagIsWonByDrivingIntoIt) {
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    game::ResetForNewRun();
    log_.Clear();
    const std::string script = "level " + std::to_string(level) + "\nload GamePlay\nwait 1\ngetin\nwait 8\ndriveroute Levels/Level" +
                               std::to_string(level) + "/Finish\nwait 5\n";
    ASSERT_EQ(Run(script), runner::ExitCode::Ok) << err_.str();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "heretrig"));
    EXPECT_TRUE(
        log_.Contains(engine::LogLevel::Info, "Analytics progression Complete Mode0 level_" + std::to_string(level)));
  }
}

}  // namespace

namespace {

TEST_F(RideScriptsTest, BadRideCommandsAreScriptErrorsWithTheirReason) {
  struct Case {
    const char* script;
    const char* reason;
  };
  const Case cases[] = {
      {"driveto Nowhere\n", "no object at \"Nowhere\""},
      {"driveto Canvas 0\n", "is not a speed above 0 and up to 40"},
      {"driveto Canvas fast\n", "is not a speed above 0 and up to 40"},
      {"level 0\n", "is not a level number from 1 to 1000"},
      {"level two\n", "is not a level number from 1 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), runner::ExitCode::ScriptError);
    EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
  }
}

TEST_F(RideScriptsTest, DriveToWithNobodyAtTheWheelSaysSoAndCarriesOn) {
  ASSERT_EQ(Run("level 1\nload RideTest\nwait 1\ndriveto Levels/Level1/PickPoint1/Mark\ndump rides\n"),
            runner::ExitCode::Ok)
      << err_.str();
  EXPECT_NE(out_.str().find("driveto: nobody drives a car"), std::string::npos);
  EXPECT_NE(out_.str().find("\"registry\": null"), std::string::npos) << "a city level begins with the get-in";
}

}  // namespace
