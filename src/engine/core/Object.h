// Base of scene objects and components, and Ref<T>: a generation-checked handle that reads as
// null once its object is gone (never a dangling pointer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

class Object;

// Slot table shared by every scene object and component alive in the process.
class ObjectRegistry {
public:
    struct Id {
        uint32_t index = UINT32_MAX;
        uint32_t generation = 0;
    };
    static Id Register(Object* object);
    static void Unregister(Id id);
    static Object* Resolve(Id id) {
        const auto& s = Slots();
        return id.index < s.size() && s[id.index].generation == id.generation ? s[id.index].object
                                                                              : nullptr;
    }
    static size_t AliveCount();
    // How many objects have ended in the process so far: while it stays the same, every Ref
    // reads as it did (a holder of many Refs may check them once per change).
    static uint64_t EndCount() { return endCount_; }
    // Creation order, never reused: 1 for the first object of the process, then counting up.
    static uint64_t NextSerial();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
    static inline uint64_t endCount_ = 0;
};

class Object {
public:
    // Scene objects and components come from pools of equal slots, one pool per size (on the
    // main thread, like the registry). A crowd's thousands of game objects and components, walked
    // every frame, then lie side by side by kind instead of scattered among their names, lists
    // and physics objects: a figure's twelve transforms fit in a few kilobytes.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    // The unsized form: clang leaves sized deallocation off unless asked (-fsized-deallocation).
    static void operator delete(void* memory, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(memory, align);
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    Object() : id_(ObjectRegistry::Register(this)), serial_(ObjectRegistry::NextSerial()) {}
    virtual ~Object() { ObjectRegistry::Unregister(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectRegistry::Id InstanceId() const { return id_; }
    // Orders objects by creation. Slot indices are recycled, so ordering by InstanceId would
    // depend on what was destroyed earlier in the process; this does not.
    uint64_t Serial() const { return serial_; }

private:
    ObjectRegistry::Id id_;
    uint64_t serial_;
};

// A weak reference to a GameObject or Component (or anything derived from Object).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), id_(object ? object->InstanceId() : ObjectRegistry::Id{}) {}

    T* Get() const { return ptr_ && ObjectRegistry::Resolve(id_) ? ptr_ : nullptr; }
    // The address it was made with, unchecked: only for a cache prefetch, never to be read.
    const void* Address() const { return ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr_ = nullptr;
    ObjectRegistry::Id id_;
};

}  // namespace engine
