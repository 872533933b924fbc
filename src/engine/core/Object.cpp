// The process-wide slot table behind Ref<T>.
#include "engine/core/Object.h"

namespace engine {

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
