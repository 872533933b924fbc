// A hash of what a scene looks like now (names, active flags, local poses, in hierarchy order),
// for determinism checks: the same seed, frame time and input must give the same hash.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Runtime;

// FNV-1a over the exact bits of every value.
class StateHasher {
public:
    void Add(const void* data, size_t size);
    template <class T>
    void AddValue(const T& v) {
        Add(&v, sizeof(T));
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ULL;
};

uint64_t HashSceneState(const Runtime& runtime);

}  // namespace engine
