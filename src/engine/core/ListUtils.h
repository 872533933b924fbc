// Random picks from lists, drawn from the game's seeded Random.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Random.h"

namespace engine {

class ListUtils {
public:
    // A uniformly random element, or null for an empty list (lists of pointers).
    template <class T>
    static T* GetRandomListItemOrNull(const std::vector<T*>& list) {
        if (list.empty()) return nullptr;
        return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }
    // A uniformly random element, or absent for an empty list (lists of values).
    template <class T>
    static std::optional<T> GetRandomListItemOrNullable(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }
};

}  // namespace engine
