// Event<Args...>: a list of callbacks, created holding one that does nothing.
//
// Raising walks a snapshot: a callback added while the event is being raised is called from the
// next raise on, one removed while it is being raised is still called by the raises already under
// way. A callback added with an owner is skipped (and later dropped) once the owner is destroyed,
// so an event never calls into a destroyed component.
//
// LiveEventCallbacks() counts the callbacks every event holds, for the long soak runs: a count
// that grows from one level to the next is a subscription nobody removes.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
inline std::atomic<int64_t> liveEventCallbacks{0};

// One per held callback: counts itself in while it exists (copies included).
struct CallbackTally {
    CallbackTally() { liveEventCallbacks.fetch_add(1, std::memory_order_relaxed); }
    CallbackTally(const CallbackTally&) : CallbackTally() {}
    CallbackTally& operator=(const CallbackTally&) { return *this; }
    ~CallbackTally() { liveEventCallbacks.fetch_sub(1, std::memory_order_relaxed); }
};
}  // namespace detail

// Callbacks held by every engine::Event now (removed ones still waiting to be dropped included).
inline int64_t LiveEventCallbacks() { return detail::liveEventCallbacks.load(std::memory_order_relaxed); }

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    Event() { Add([](Args...) {}); }

    Token Add(Callback callback) { return Insert(nullptr, std::move(callback)); }
    Token Add(const Object& owner, Callback callback) { return Insert(&owner, std::move(callback)); }
    Token operator+=(Callback callback) { return Add(std::move(callback)); }

    void Remove(Token token) {
        for (Entry& e : entries_) {
            if (e.token == token && !e.removed) {
                e.removed = true;
                e.removedAfterRaise = raiseCounter_;
            }
        }
        Compact();
    }

    void Raise(Args... args) {
        const uint64_t raiseId = ++raiseCounter_;
        const size_t n = entries_.size();
        ++depth_;
        struct DepthGuard {
            Event* self;
            ~DepthGuard() {
                if (--self->depth_ == 0) self->Compact();
            }
        } guard{this};
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (e.removed && e.removedAfterRaise < raiseId) continue;
            if (e.hasOwner && !ObjectRegistry::Resolve(e.owner)) continue;
            e.callback(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

    // Callbacks that a raise now would call, the do-nothing one included.
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : entries_) {
            n += (!e.removed && (!e.hasOwner || ObjectRegistry::Resolve(e.owner))) ? 1 : 0;
        }
        return n;
    }

private:
    struct Entry {
        Token token;
        Callback callback;
        ObjectRegistry::Id owner;
        bool hasOwner = false;
        bool removed = false;
        uint64_t removedAfterRaise = 0;
        detail::CallbackTally tally;
    };

    Token Insert(const Object* owner, Callback callback) {
        Compact();
        Entry e;
        e.token = ++nextToken_;
        e.callback = std::move(callback);
        if (owner) {
            e.owner = owner->InstanceId();
            e.hasOwner = true;
        }
        entries_.push_back(std::move(e));
        return entries_.back().token;
    }

    // Drops removed callbacks and those of destroyed owners, never while a raise walks the list.
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) {
            return e.removed || (e.hasOwner && !ObjectRegistry::Resolve(e.owner));
        });
    }

    std::deque<Entry> entries_;
    Token nextToken_ = 0;
    uint64_t raiseCounter_ = 0;
    int depth_ = 0;
};

}  // namespace engine
