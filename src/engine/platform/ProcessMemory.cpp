// Resident memory from /proc/self/statm.
#include "engine/platform/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

// Asks the kernel for resident memory and the allocator for heap totals.
int64_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (read != 2 || page <= 0) return 0;
    // For example, 2,560 pages of 4,096 bytes are 10,485,760 bytes.
    return static_cast<int64_t>(resident) * page;
}

HeapBytes HeapNow() {
    HeapBytes h;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = ::mallinfo2();
    // Separately mapped blocks lie outside the arenas, so they are added to both totals.
    h.inUse = static_cast<int64_t>(m.uordblks + m.hblkhd);
    h.held = static_cast<int64_t>(m.arena + m.hblkhd);
#endif
    return h;
}

}  // namespace engine
