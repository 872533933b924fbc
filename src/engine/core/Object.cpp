// The process-wide slot table behind Ref<T>.
#include "engine/core/Object.h"

#include <algorithm>

// Under the address sanitizer every object keeps its own heap block, so a use after its end is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
#define PELLIMO_OBJECT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLIMO_OBJECT_POOLS 0
#endif
#endif
#ifndef PELLIMO_OBJECT_POOLS
#define PELLIMO_OBJECT_POOLS 1
#endif

namespace engine {

#if PELLIMO_OBJECT_POOLS
namespace {

constexpr std::size_t kGrain = 16;         // slot sizes step by this (and keep this alignment)
constexpr std::size_t kLargestPooled = 2048;
constexpr std::size_t kChunkBytes = 64 * 1024;
// Objects of this size and more take whole cache lines: each starts on one, so what an object
// keeps together in its first bytes is read in one line.
constexpr std::size_t kLineFrom = 256;
constexpr std::size_t kLine = 64;

std::size_t KindOf(std::size_t size) { return (std::max<std::size_t>(size, 1) + kGrain - 1) / kGrain; }

std::size_t SlotOf(std::size_t kind) {
    const std::size_t bytes = kind * kGrain;
    return bytes < kLineFrom ? bytes : (bytes + kLine - 1) / kLine * kLine;
}

// One size's slots: freed slots first (a list threaded through them), then the rest of the
// newest chunk in address order.
struct SizePool {
    void* freed = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

// Never destroyed: objects may end after static destruction began.
SizePool* Pools() {
    static SizePool* pools = new SizePool[kLargestPooled / kGrain + 1];
    return pools;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (size > kLargestPooled) return ::operator new(size);
    const std::size_t kind = KindOf(size);
    const std::size_t slot = SlotOf(kind);
    SizePool& pool = Pools()[kind];
    if (pool.freed) {
        void* memory = pool.freed;
        pool.freed = *static_cast<void**>(memory);
        return memory;
    }
    if (pool.next == pool.end) {
        const std::size_t slots = kChunkBytes / slot;
        // Kept for the process, line-aligned.
        pool.next = static_cast<char*>(::operator new(slots * slot, std::align_val_t(kLine)));
        pool.end = pool.next + slots * slot;
    }
    void* memory = pool.next;
    pool.next += slot;
    return memory;
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (size > kLargestPooled) {
        ::operator delete(memory);  // unsized: clang leaves sized deallocation off by default
        return;
    }
    SizePool& pool = Pools()[KindOf(size)];
    *static_cast<void**>(memory) = pool.freed;
    pool.freed = memory;
}
#else
void* Object::operator new(std::size_t size) { return ::operator new(size); }
void Object::operator delete(void* memory, std::size_t) noexcept { ::operator delete(memory); }
#endif

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

ObjectRegistry::Id ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(Id id) {
    ++endCount_;
    auto& slots = Slots();
    if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].object = nullptr;
    ++slots[id.index].generation;
    FreeList().push_back(id.index);
}

uint64_t ObjectRegistry::NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

std::size_t ObjectRegistry::AliveCount() { return Slots().size() - FreeList().size(); }

}  // namespace engine
