// The list of singleton types, so a new Runtime starts them all fresh.
#include "engine/core/Singleton.h"

#include <vector>

namespace engine {
namespace {
struct Hooks {
    SingletonRegistry::Hook reset;
    SingletonRegistry::Hook shutDown;
};
std::vector<Hooks>& All() {
    static std::vector<Hooks> hooks;
    return hooks;
}
}  // namespace

void SingletonRegistry::Register(Hook reset, Hook shutDown) { All().push_back({reset, shutDown}); }

void SingletonRegistry::ResetAll() {
    for (const Hooks& h : All()) h.reset();
}

void SingletonRegistry::MarkAllShuttingDown() {
    for (const Hooks& h : All()) h.shutDown();
}

}  // namespace engine
