#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace engine {

namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 engine(Random::kDefaultSeed);
  return engine;
}

// Unbiased draw in [0, span) by rejecting the top partial block of the 64-bit range.
uint64_t Below(uint64_t span) {
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
  uint64_t draw = Generator()();
  while (draw > limit) draw = Generator()();
  return draw % span;
}

}  // namespace

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float Random::Range(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return std::numeric_limits<float>::quiet_NaN();
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  constexpr double kSteps = double((uint64_t{1} << 24) - 1);
  const double unit = double(Generator()() >> 40) / kSteps;
  // Doubles keep max - min finite for any pair of finite floats.
  const double value = double(min) + (double(max) - double(min)) * unit;
  const auto result = static_cast<float>(value);
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

}  // namespace engine
