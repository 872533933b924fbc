// Scene state hashing for determinism tests and run reports.
#include "engine/core/StateHash.h"

#include "engine/core/Runtime.h"

namespace engine {

void StateHasher::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        // The multiply follows each byte's XOR, so the order of bytes matters; overflow wraps
        // modulo 2^64.
        hash_ *= 1099511628211ULL;
    }
}

namespace {
void HashObject(const GameObject& o, StateHasher& h) {
    h.Add(o.Name().data(), o.Name().size());
    h.AddValue(o.ActiveSelf());
    const Transform& t = o.transform;
    h.AddValue(t.LocalPosition());
    h.AddValue(t.LocalRotation());
    h.AddValue(t.LocalScale());
    // The count tells nestings apart: A holding B and C gives counts 2, 0, 0, while A holding B
    // holding C gives 1, 1, 0, though both visit A, B, C.
    h.AddValue(t.ChildCount());
    for (const Transform* child : t.Children()) HashObject(child->gameObject(), h);
}
}  // namespace

uint64_t HashSceneState(const Runtime& runtime) {
    StateHasher h;
    for (const Scene* scene : runtime.LoadedScenes()) {
        h.Add(scene->Name().data(), scene->Name().size());
        for (const GameObject* root : scene->RootObjects()) HashObject(*root, h);
    }
    // The same scene hashed on two different frames therefore gives different values.
    h.AddValue(runtime.Clock().frameCount);
    return h.Value();
}

}  // namespace engine
