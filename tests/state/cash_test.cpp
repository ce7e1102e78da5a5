/*
 * Checks that cash::SaturatingSum adds exactly within the int32_t range and stops at either end of
 * it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "state/cash.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(CashTest, SumsSaturateAtTheLimitsInsteadOfWrapping) {
  struct Case {
    int32_t balance;
    int32_t amount;
    int32_t expected;
  };
  // kMax - 50 plus 300 would pass the top by 250, so kMax is expected.
  for (const Case& c : {Case{100, 200, 300}, Case{kMax - 50, 300, kMax}, Case{kMax, kMax, kMax},
                        Case{kMax, -1, kMax - 1}, Case{kMin + 5, -10, kMin}, Case{-100, 300, 200}}) {
    SCOPED_TRACE(testing::Message() << c.balance << " + " << c.amount);
    EXPECT_EQ(cash::SaturatingSum(c.balance, c.amount), c.expected);
  }
}

}  // namespace
