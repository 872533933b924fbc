// Scene: root list and name lookup.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

GameObject& Scene::CreateGameObject(std::string name) { return runtime_.NewObject(*this, std::move(name)); }

// The order of the remaining roots is kept, since lookups walk them in order; an object that is
// not a root here is ignored.
void Scene::RemoveRoot(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) roots_.erase(it);
}

namespace {
GameObject* FindActive(GameObject& object, std::string_view name) {
    // Returning here skips the whole subtree, so a child of an object queued for destruction is
    // not found either.
    if (!object.ActiveInHierarchy() || object.IsDestroyQueued()) return nullptr;
    // A parent is tested before its children, so it wins over a descendant of the same name.
    if (object.Name() == name) return &object;
    for (Transform* child : object.transform.Children()) {
        if (GameObject* found = FindActive(child->gameObject(), name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* root : roots_) {
        if (GameObject* found = FindActive(*root, name)) return found;
    }
    return nullptr;
}

}  // namespace engine
