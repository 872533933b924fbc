// Owns the started routines of a Runtime and resumes those whose wait is over, once per frame.
// Entries are pooled: starting a routine allocates its coroutine frame once; resuming allocates
// nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

struct RoutineEntry {
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine of the chain, the one to resume
    WaitKind kind = WaitKind::NONE;
    int64_t startFrame = 0;
    int64_t readyFrame = 0;
    double until = 0.0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool inUse = false;
    uint32_t index = 0;
    uint32_t generation = 1;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllFor(Component& owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t ActiveCount() const;

    // The frame's routine phase: resumes every routine whose wait is over.
    void ResumeDue();

private:
    RoutineEntry& Acquire();
    bool IsDue(const RoutineEntry& e) const;
    void RunStep(RoutineEntry& e);
    void Finish(RoutineEntry& e);
    void Release(RoutineEntry& e);

    std::vector<std::unique_ptr<RoutineEntry>> pool_;
    std::vector<uint32_t> free_;
    std::vector<RoutineEntry*> active_;
};

}  // namespace engine
