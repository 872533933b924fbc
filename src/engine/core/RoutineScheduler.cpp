// RoutineScheduler: pooled entries, resumed in start order once per frame.
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// Holds each started routine in a pooled entry and steps it until it ends or is stopped. Start
// runs the first step at once, up to the first wait, and ResumeDue runs the later ones. Finish
// destroys the coroutine and raises the entry's generation, so old handles no longer match, yet
// the entry stays in active_ until the sweep closing ResumeDue returns its index to free_. A
// routine stopped during its own step is only marked, since its frame cannot be destroyed while it
// runs.
RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineEntry& RoutineScheduler::Acquire() {
    if (free_.empty()) {
        // Entries are allocated one by one, so references to them survive growth of pool_ when a
        // running step starts another routine.
        pool_.push_back(std::make_unique<RoutineEntry>());
        pool_.back()->index = static_cast<uint32_t>(pool_.size() - 1);
        free_.push_back(pool_.back()->index);
    }
    RoutineEntry& e = *pool_[free_.back()];
    free_.pop_back();
    e.inUse = true;
    e.stopped = false;
    e.running = false;
    e.kind = WaitKind::NONE;
    return e;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.gameObject().ActiveInHierarchy()) {
        throw InvalidOperationError("a routine cannot start on '" + owner.gameObject().Name() +
                                    "': the object is inactive");
    }
    RoutineEntry& e = Acquire();
    e.owner = &owner;
    e.root = e.leaf = routine.Release();
    e.root.promise().entry = &e;
    ++owner.routineCount_;
    active_.push_back(&e);
    // Taken before the first step: if the routine ends within it, Finish raises the generation and
    // the caller gets a handle that is already stale.
    RoutineHandle handle{e.index, e.generation};
    RunStep(e);
    return handle;
}

void RoutineScheduler::RunStep(RoutineEntry& e) {
    // A scene load the step asks for waits until the step is over and its entry finished.
    Runtime& runtime = e.owner->gameObject().GetScene().GetRuntime();
    runtime.BeginCall();
    e.running = true;
    e.kind = WaitKind::NONE;
    e.leaf.resume();
    e.running = false;
    if (e.stopped || e.root.done()) Finish(e);
    runtime.EndCall();
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (!e.inUse) return;
    std::exception_ptr failure = e.root.done() ? e.root.promise().exception : nullptr;
    Component* owner = e.owner;
    e.inUse = false;
    ++e.generation;
    // The entry is emptied before the frame is destroyed, because destructors of the routine's
    // locals may run code that calls Stop, which must find the entry no longer in use.
    Routine::Handle root = std::exchange(e.root, {});
    e.leaf = {};
    e.predicate = nullptr;
    --owner->routineCount_;
    if (root) root.destroy();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& ex) {
            owner->gameObject().GetScene().GetRuntime().ReportException(*owner, "routine", ex.what());
        } catch (...) {
            owner->gameObject().GetScene().GetRuntime().ReportException(*owner, "routine", "unknown exception");
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.index >= pool_.size()) return;
    RoutineEntry& e = *pool_[handle.index];
    if (!e.inUse || e.generation != handle.generation) return;
    if (e.running) {
        e.stopped = true;  // finished once its current step returns
        return;
    }
    Finish(e);
}

void RoutineScheduler::StopAllFor(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (RoutineEntry* e : active_) {
        if (e->inUse && e->owner == &owner) Stop({e->index, e->generation});
    }
}

void RoutineScheduler::StopAll() {
    for (RoutineEntry* e : active_) {
        if (e->inUse) {
            e->running = false;
            Finish(*e);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.index < pool_.size() && pool_[handle.index]->inUse &&
           pool_[handle.index]->generation == handle.generation;
}

size_t RoutineScheduler::ActiveCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [](RoutineEntry* e) { return e->inUse; }));
}

bool RoutineScheduler::IsDue(const RoutineEntry& e) const {
    const TimeState& t = Runtime::Current().Clock();
    // Waits on time resume on a later frame at the earliest; 1e-6 absorbs the float sum of deltas.
    switch (e.kind) {
        case WaitKind::NONE: return true;
        case WaitKind::FRAMES: return t.frameCount >= e.readyFrame;
        // A wait of 0 s asked for in frame 10 already has its time reached, but resumes in frame
        // 11.
        case WaitKind::GAME_SECONDS: return t.frameCount > e.startFrame && t.time + 1e-6 >= e.until;
        case WaitKind::REAL_SECONDS: return t.frameCount > e.startFrame && t.realtime + 1e-6 >= e.until;
        case WaitKind::UNTIL: return t.frameCount > e.startFrame && e.predicate && e.predicate();
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this loop have already run their first step in Start, so they are
    // left for the next call.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = active_[i];
        if (!e->inUse || e->running) continue;
        bool due = false;
        try {
            due = IsDue(*e);
        } catch (const std::exception& ex) {
            e->owner->gameObject().GetScene().GetRuntime().ReportException(*e->owner, "routine wait", ex.what());
            // A predicate that throws ends its own routine; the others are still resumed.
            Finish(*e);
            continue;
        }
        if (due) RunStep(*e);
    }
    // Ended entries leave the active list only here, so an entry is never listed twice.
    size_t out = 0;
    // Goes over the full list, including routines added above, and keeps start order: with B
    // ended, A B C becomes A C.
    for (size_t i = 0; i < active_.size(); ++i) {
        RoutineEntry* e = active_[i];
        if (e->inUse) {
            active_[out++] = e;
        } else {
            free_.push_back(e->index);
        }
    }
    active_.resize(out);
}

}  // namespace engine
