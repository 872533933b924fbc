// Routine: the coroutine type and its waits.
#include "engine/core/Routine.h"

#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"

namespace engine {

// Links routines that await each other into a chain and parks the chain on its scheduler entry.
// Awaiting a child hands it the entry, makes it the leaf and jumps into it; at its end the parent
// becomes the leaf again and goes on, with await_resume rethrowing what the child threw. A wait
// writes its kind and deadline into the entry, where RoutineScheduler tests them.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.entry) p.entry->leaf = p.parent;
        return p.parent;
    }
    // A root returns control to the caller of resume() and stays suspended at its end, so done()
    // and the exception can still be read.
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& child = handle_.promise();
    child.entry = parent.promise().entry;
    child.parent = parent;
    if (child.entry) child.entry->leaf = handle_;
    return handle_;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

WaitFor::FramesAwaiter WaitFor::Frames(int frameCount) {
    if (frameCount < 1) throw ArgumentOutOfRangeError("frameCount", "Cannot wait for less that 1 frame");
    return FramesAwaiter{frameCount};
}

namespace detail {

static RoutineEntry& EntryOf(Routine::Handle h) {
    RoutineEntry* e = h.promise().entry;
    if (!e) throw InvalidOperationError("a routine can wait only once started with StartRoutine");
    e->leaf = h;
    return *e;
}

void SuspendOn(Routine::Handle h, WaitKind kind, double amount) {
    RoutineEntry& e = EntryOf(h);
    const TimeState& t = Runtime::Current().Clock();
    e.kind = kind;
    e.startFrame = t.frameCount;
    switch (kind) {
        // Three frames asked for in frame 10 are over in frame 13.
        case WaitKind::FRAMES: e.readyFrame = t.frameCount + static_cast<int64_t>(amount); break;
        case WaitKind::GAME_SECONDS: e.until = t.time + amount; break;
        case WaitKind::REAL_SECONDS: e.until = t.realtime + amount; break;
        default: break;
    }
}

void SuspendUntil(Routine::Handle h, std::function<bool()> predicate) {
    RoutineEntry& e = EntryOf(h);
    e.kind = WaitKind::UNTIL;
    e.startFrame = Runtime::Current().Clock().frameCount;
    e.predicate = std::move(predicate);
}

}  // namespace detail
}  // namespace engine
