// Cache prefetch hints for walks over many scattered objects (a crowd's figures): asking for the
// objects a few steps ahead lets their fetches overlap the work on the current one. A hint never
// faults and changes nothing but timing.
#pragma once

#include <cstddef>

namespace engine {

inline void PrefetchBytes(const void* at, std::size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (std::size_t k = 0; k < bytes; k += 64) __builtin_prefetch(p + k);
}

// How far ahead a walk asks: far enough for a fetch from memory to land before it is needed.
constexpr std::size_t kPrefetchAhead = 4;

}  // namespace engine
