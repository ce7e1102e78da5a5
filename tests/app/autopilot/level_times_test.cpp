/*
 * Checks the arithmetic that turns the autopilot's measured time for a level into a countdown,
 * decides whether a shipped countdown is still generous enough, and splits the share of time left
 * into reward bands. All three depend on the level's margin, a factor that falls from 3.0 to 1.8
 * over fifteen levels and then starts again.
 */
#include "autopilot/level_times.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelTimes, MarginShrinksWithinEachSetOfFifteen) {
  EXPECT_FLOAT_EQ(autopilot::TimeMargin(1), 3.0f);
  EXPECT_FLOAT_EQ(autopilot::TimeMargin(15), 1.8f);
  EXPECT_FLOAT_EQ(autopilot::TimeMargin(16), 3.0f);
  EXPECT_FLOAT_EQ(autopilot::TimeMargin(30), 1.8f);
  for (int level = 2; level <= 15; ++level) EXPECT_LT(autopilot::TimeMargin(level), autopilot::TimeMargin(level - 1));
}

TEST(LevelTimes, CountdownsRoundTheMeasuredTimeTimesTheMargin) {
  struct Case {
    double measured;
    int level;
    int32_t countdown;
  };
  const Case cases[] = {
      {26.1, 1, 78},   // 78.3
      {55.0, 15, 99},  // 99.0
      {100.2, 8, 240}, // 2.4 × 100.2 = 240.48
      {2.0, 16, 10},   // never under ten seconds
  };
  for (const Case& c : cases) EXPECT_EQ(autopilot::CountdownFor(c.measured, c.level), c.countdown) << c.measured;
}

TEST(LevelTimes, AShippedTimeHoldsWhileItLeavesThreeQuartersOfTheMargin) {
  // Level 1: margin 3, three quarters of it kept is 2.5.
  EXPECT_TRUE(autopilot::LeavesMargin(78, 26.0, 1));
  // The three quarters apply to the part of the margin above 1: 1 + 0.75 × 2 = 2.5. A countdown of
  // 78 therefore holds up to 78 / 2.5 = 31.2 seconds.
  EXPECT_TRUE(autopilot::LeavesMargin(78, 31.1, 1));
  EXPECT_FALSE(autopilot::LeavesMargin(78, 31.3, 1));  // the autopilot got slower
  // 60 / 26 is about 2.3, under 2.5.
  EXPECT_FALSE(autopilot::LeavesMargin(60, 26.0, 1));  // or the time was cut
}

TEST(LevelTimes, RewardBandsCoverEveryShareOnceWithTheTopOneForTheAutopilotsPace) {
  for (int level : {1, 8, 15, 16, 30}) {
    const auto bands = autopilot::RewardBandsFor(level);
    std::vector<int> covered(101, 0);
    for (const auto& band : bands) {
      ASSERT_LE(band.minTime, band.maxTime) << level;
      for (int p = band.minTime; p <= band.maxTime; ++p) ++covered[p];
    }
    // Both ends of a band are inclusive, so a gap shows as 0 and a shared boundary as 2.
    for (int p = 0; p <= 100; ++p) EXPECT_EQ(covered[p], 1) << "level " << level << " share " << p;
    // A player as quick as the autopilot leaves 1 - 1/margin of the time.
    const double share = (1 - 1 / autopilot::TimeMargin(level)) * 100;
    // The share is about 66.7 at level 1 and 44.4 at level 15, so the top band has to start lower
    // as the margin shrinks.
    EXPECT_LE(bands.front().minTime, share) << level;
    EXPECT_GT(bands.front().coins, bands.back().coins) << level;
  }
}

}  // namespace
