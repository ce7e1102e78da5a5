#pragma once
// Counts heap allocations made through operator new in this process, so a benchmark can tell
// how many a piece of work made (the counter is bumped by the replaced global operators).
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench
