// Counts heap allocations made by the benchmark process (global operator new is replaced in
// AllocationCounter.cpp), so a benchmark can report allocations per iteration.
#pragma once

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}  // namespace bench
