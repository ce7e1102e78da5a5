/*
 * Checks the seeded generator through Random::Range, whose integer form leaves out the upper bound
 * and whose float form includes it. All draws come from one shared sequence, so tests that depend
 * on particular draws seed it first, and the fixture puts the default seed back afterwards. Some
 * tests pin exact values, others check bounds, end points and evenness over many draws.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::Random;

class RandomTest : public ::testing::Test {
 protected:
  void TearDown() override { Random::Seed(Random::kDefaultSeed); }
};

// Reseeds the shared generator and leaves it advanced by the draws, so every call starts its
// sequence afresh.
std::vector<int32_t> Draw(uint64_t seed, int count) {
  Random::Seed(seed);
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(Random::Range(0, 1000));
  return values;
}

TEST_F(RandomTest, SameSeedSameSequenceDifferentSeedDifferentSequence) {
  EXPECT_EQ(Draw(7, 50), Draw(7, 50));
  EXPECT_NE(Draw(7, 50), Draw(8, 50));
}

// Pins the distributions: these numbers must not change with the compiler,
// the standard library or the platform, or seeded replays drift apart.
TEST_F(RandomTest, SeededSequenceIsPinned) {
  Random::Seed(42);
  std::vector<int32_t> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 100));
  std::vector<float> floats;
  // The floats continue the sequence after the six integers, so an added, removed or reordered
  // draw changes the expected numbers.
  for (int i = 0; i < 3; ++i) floats.push_back(Random::Range(0.0f, 1.0f));
  EXPECT_EQ(ints, (std::vector<int32_t>{6, 24, 50, 62, 81, 28}));
  EXPECT_EQ(floats, (std::vector<float>{0.574570358f, 0.372887701f, 0.273874074f}));
}

TEST_F(RandomTest, IntegerRangeStaysInBoundsAndReachesBothEnds) {
  struct Case {
    int32_t min, maxExclusive;
  };
  // {5, 6} holds a single value that is both the first and the last. The final row stops at the
  // largest int32_t minus one, because the upper bound is left out.
  const Case cases[] = {{0, 2}, {-3, 4}, {5, 6}, {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 3},
                        {std::numeric_limits<int32_t>::max() - 3, std::numeric_limits<int32_t>::max()}};
  Random::Seed(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
    bool sawMin = false, sawLast = false;
    // The widest row has seven values, -3 to 3, so 2000 draws miss one of its ends with a chance
    // of next to nothing.
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = Random::Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
      sawMin |= v == c.min;
      sawLast |= v == c.maxExclusive - 1;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawLast);
  }
  // The full 32-bit span must not overflow.
  for (int i = 0; i < 1000; ++i) {
    // The width is 4294967295, which fits in 32 unsigned bits but not in int32_t.
    Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  }
}

TEST_F(RandomTest, EmptyIntegerRangeGivesMin) {
  // Equal and reversed bounds both count as empty: 5 to 5 and 5 to 4 each give 5.
  const std::array<std::pair<int32_t, int32_t>, 3> cases{{{5, 5}, {5, 4}, {0, std::numeric_limits<int32_t>::min()}}};
  for (const auto& [min, max] : cases) EXPECT_EQ(Random::Range(min, max), min);
}

TEST_F(RandomTest, IntegerRangeIsUniform) {
  Random::Seed(11);
  std::array<int, 6> counts{};
  // One sigma is the square root of 60000 * 1/6 * 5/6, about 91.
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(Random::Range(0, 6))];
  // Expected 10000 each; 5 sigma of a binomial is about 460.
  for (int count : counts) EXPECT_NEAR(count, draws / 6, 460);
}

TEST_F(RandomTest, FloatRangeIncludesBothBounds) {
  struct Case {
    float min, max;
  };
  // Reversed bounds are allowed here, unlike an empty integer range. In the last row max - min
  // exceeds the largest float, so a result scaled by that difference would become infinite.
  const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {3.0f, 3.0f}, {1.0f, -1.0f},
                        {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}};
  Random::Seed(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ", " << c.max);
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (int i = 0; i < 1000; ++i) {
      const float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
}

TEST_F(RandomTest, FloatRangeReachesBothEndsExactly) {
  // Seeds whose first draw is the lowest and the highest step (found offline:
  // each end comes up once in 2^24 draws).
  struct Case {
    uint64_t seed;
    float min, max, expected;
  };
  // The same two seeds serve both ranges: the seed picks the end step, and the bound must come out
  // exactly, without rounding to a neighbour of 9.5 or -4.
  const Case cases[] = {{5322908, 0.0f, 1.0f, 0.0f}, {3138459, 0.0f, 1.0f, 1.0f}, {3138459, -4.0f, 9.5f, 9.5f},
                        {5322908, -4.0f, 9.5f, -4.0f}};
  for (const Case& c : cases) {
    Random::Seed(c.seed);
    EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.seed;
  }
}

}  // namespace
