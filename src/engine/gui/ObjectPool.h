// ObjectPool<T>: a fixed number of reusable objects (labels, particles) made once and recycled,
// so a burst of catches allocates nothing. TryGet wakes a sleeping object, or makes a new one
// while fewer than `capacity` exist; when every one is awake it returns null and the caller
// decides (a catch counter waits for a label to come back). Release puts one back to sleep.
// The pool does not own what `create` makes: Clear() hands each to `destroy`; the pool's own
// end forgets them (they usually die with the scene that holds them).
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Errors.h"

namespace engine::gui {

template <class T>
class ObjectPool {
public:
    struct Callbacks {
        std::function<T*()> create;            // a new object, awake or not
        std::function<void(T&)> wake;          // taken from the pool
        std::function<void(T&)> sleep;         // put back (also right after Prewarm made it)
        std::function<void(T&)> destroy;       // Clear()
    };

    ObjectPool(Callbacks callbacks, size_t capacity) : callbacks_(std::move(callbacks)), capacity_(capacity) {
        if (!callbacks_.create) throw ArgumentOutOfRangeError("create", "an object pool needs a create function");
        all_.reserve(capacity);
        sleeping_.reserve(capacity);
    }

    // Makes objects until `count` exist (at most the capacity), all asleep.
    void Prewarm(size_t count) {
        while (all_.size() < std::min(count, capacity_)) {
            T* object = Make();
            Sleep(*object);
            sleeping_.push_back(object);
        }
    }

    // An object awake for the caller, or null when all `capacity` are awake.
    T* TryGet() {
        T* object = nullptr;
        if (!sleeping_.empty()) {
            object = sleeping_.back();
            sleeping_.pop_back();
        } else if (all_.size() < capacity_) {
            object = Make();
        } else {
            return nullptr;
        }
        if (callbacks_.wake) callbacks_.wake(*object);
        return object;
    }

    // Throws InvalidOperationError for an object that is not this pool's, or already asleep.
    void Release(T& object) {
        if (std::find(all_.begin(), all_.end(), &object) == all_.end()) {
            throw InvalidOperationError("the object was not taken from this pool");
        }
        if (std::find(sleeping_.begin(), sleeping_.end(), &object) != sleeping_.end()) {
            throw InvalidOperationError("the object was released to the pool already");
        }
        Sleep(object);
        sleeping_.push_back(&object);
    }

    // Every object to `destroy`; the pool is empty after.
    void Clear() {
        std::vector<T*> all;
        all.swap(all_);
        sleeping_.clear();
        if (callbacks_.destroy) {
            for (T* object : all) callbacks_.destroy(*object);
        }
    }

    size_t Capacity() const { return capacity_; }
    size_t CountAll() const { return all_.size(); }
    size_t CountInactive() const { return sleeping_.size(); }
    size_t CountActive() const { return all_.size() - sleeping_.size(); }

private:
    T* Make() {
        T* object = callbacks_.create();
        if (!object) throw InvalidOperationError("the pool's create function made nothing");
        all_.push_back(object);
        return object;
    }
    void Sleep(T& object) {
        if (callbacks_.sleep) callbacks_.sleep(object);
    }

    Callbacks callbacks_;
    size_t capacity_;
    std::vector<T*> all_;
    std::vector<T*> sleeping_;
};

}  // namespace engine::gui
