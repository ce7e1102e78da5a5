#pragma once

// Seedable random source. The same seed gives the same numbers on every
// platform and standard library: the distributions are our own, over
// std::mt19937_64, whose output the language fixes.

#include <cstdint>

namespace engine {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 1;

  static void Seed(uint64_t seed);
  // Uniform in [min, maxExclusive); min when maxExclusive <= min.
  static int32_t Range(int32_t min, int32_t maxExclusive);
  // Uniform in [min, max], both ends included (either order of the bounds).
  static float Range(float min, float max);
};

}  // namespace engine
