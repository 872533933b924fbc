// What the running process holds in memory, for the soak runs' reports.
#pragma once

#include <cstdint>

namespace engine {

// Resident memory [bytes]: resident pages (/proc/self/statm) times the page size; 0 when it
// cannot be read.
int64_t ResidentBytes();

}  // namespace engine
