#pragma once
// Every addition to the "Cash" preference goes through here: a balance near the 32-bit limit
// (a hand-edited preference file reaches it) stays at the limit instead of wrapping.
#include <cstdint>

namespace cash {

// Adds `amount` (may be negative) to the stored balance, saturating at the 32-bit limits;
// returns the new balance.
int32_t Add(int32_t amount);

// The saturated sum itself.
int32_t SaturatingSum(int32_t balance, int32_t amount);

}  // namespace cash
