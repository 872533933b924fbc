// Timed routines: C++20 coroutines started on a component and resumed by the frame loop after
// their Update phase. A routine waits with
//   co_await NextFrame{};                 the next frame
//   co_await WaitFor::Frames(n);          n rendered frames, whatever the time scale
//   co_await WaitForSeconds{s};           s seconds of game (scaled) time
//   co_await WaitForSecondsRealtime{s};   s seconds of real time (runs while paused)
//   co_await WaitUntil{predicate};        until predicate() holds, checked once per frame
//   co_await OtherRoutine();              another routine, run to its end as part of this one
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineEntry;

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another one runs it as a child.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();

private:
    Handle handle_;
};

// Identifies a started routine; goes stale when the routine ends or is stopped.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { NONE, FRAMES, GAME_SECONDS, REAL_SECONDS, UNTIL };

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double amount);
void SuspendUntil(Routine::Handle h, std::function<bool()> predicate);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::FRAMES, 1); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::GAME_SECONDS, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::REAL_SECONDS, seconds); }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const { detail::SuspendUntil(h, predicate); }
    void await_resume() const noexcept {}
};

class WaitFor {
public:
    struct FramesAwaiter {
        int frameCount;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::FRAMES, frameCount); }
        void await_resume() const noexcept {}
    };
    // Throws ArgumentOutOfRangeError naming "frameCount" for a count below 1.
    static FramesAwaiter Frames(int frameCount);
};

}  // namespace engine
