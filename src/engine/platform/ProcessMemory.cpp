// Resident memory from /proc/self/statm.
#include "engine/platform/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>

namespace engine {

int64_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (read != 2 || page <= 0) return 0;
    return static_cast<int64_t>(resident) * page;
}

}  // namespace engine
