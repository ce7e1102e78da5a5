#include "autopilot/level_times.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {
constexpr int kSetSize = 15;
// A person learning the controls takes far longer than the autopilot on the first level of
// a set; by the last they know the streets.
constexpr float kFirstMargin = 3.0f;
constexpr float kLastMargin = 1.8f;
}  // namespace

float TimeMargin(int level) {
  const int step = ((std::max(level, 1) - 1) % kSetSize);
  return kFirstMargin - (kFirstMargin - kLastMargin) * static_cast<float>(step) / (kSetSize - 1);
}

int32_t CountdownFor(double measuredSeconds, int level) {
  return std::max<int32_t>(10, static_cast<int32_t>(std::lround(measuredSeconds * TimeMargin(level))));
}

bool LeavesMargin(int32_t countdown, double measuredSeconds, int level) {
  const double kept = 1 + (TimeMargin(level) - 1) * 0.75;
  return countdown >= measuredSeconds * kept;
}

// Level 1 has margin 1.6, so 1 - 1/1.6 leaves 37 percent: the bands are 37 to 100, 18 to 36 and 0
// to 17.
std::vector<RewardBand> RewardBandsFor(int level) {
  const int32_t top = static_cast<int32_t>(std::floor((1 - 1 / TimeMargin(level)) * 100));
  const int32_t middle = top / 2;
  return {{top, 100, 200}, {middle, top - 1, 100}, {0, middle - 1, 50}};
}

}  // namespace autopilot
