// What the running process holds in memory, for the soak runs' reports.
#pragma once

#include <cstdint>

namespace engine {

// Resident memory [bytes]: resident pages (/proc/self/statm) times the page size; 0 when it
// cannot be read.
int64_t ResidentBytes();

// The C heap as the allocator sees it [bytes]: what is handed out now, and what it holds from the
// system (its arenas and its separately mapped blocks), free parts included. A rise of `held`
// with `inUse` flat is fragmentation; both 0 where the allocator cannot tell.
struct HeapBytes {
    int64_t inUse = 0, held = 0;
};
HeapBytes HeapNow();

}  // namespace engine
