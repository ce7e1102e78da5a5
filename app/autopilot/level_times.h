#pragma once
// Level countdowns from measured runs: the autopilot's time for a level, times a margin that
// shrinks as the levels rise within their set of fifteen (1.6 for the first, 1.2 for the
// last), rounded to whole seconds. The reward bands follow from the same figures: a player
// as quick as the autopilot ends in the top band.
#include <cstdint>
#include <vector>

namespace autopilot {

float TimeMargin(int level);
// The countdown a level should get for a measured time, in whole seconds (at least 10).
int32_t CountdownFor(double measuredSeconds, int level);
// The shipped countdown still leaves the autopilot three quarters of its margin.
bool LeavesMargin(int32_t countdown, double measuredSeconds, int level);

struct RewardBand {
  int32_t minTime = 0;  // inclusive percentages of the level time left
  int32_t maxTime = 0;
  int32_t coins = 0;
};
// Three bands without gaps or overlaps: the top one starts at the share of time the autopilot
// leaves, the middle one at half of it.
std::vector<RewardBand> RewardBandsFor(int level);

}  // namespace autopilot
