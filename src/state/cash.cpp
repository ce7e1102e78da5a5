/*
 * Does the saturating arithmetic for the cash preference and stores the result.
 */
#include "state/cash.h"

#include <algorithm>
#include <limits>

#include "state/preference_keys.h"

namespace cash {

int32_t SaturatingSum(int32_t balance, int32_t amount) {
  // Two 32-bit values cannot overflow in 64 bits: 2147483647 + 1 gives 2147483648, which clamps
  // back to 2147483647.
  const int64_t sum = static_cast<int64_t>(balance) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t Add(int32_t amount) {
  const int32_t balance = SaturatingSum(pref_keys::Cash.Get(), amount);
  pref_keys::Cash.Set(balance);
  return balance;
}

}  // namespace cash
