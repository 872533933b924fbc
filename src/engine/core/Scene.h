// A loaded scene: its root objects in order, and lookups over them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Runtime& GetRuntime() const { return runtime_; }

    // A new active root object in this scene.
    GameObject& CreateGameObject(std::string name);
    const std::vector<GameObject*>& RootObjects() const { return roots_; }

    // The first active object with this name anywhere in the hierarchy, or null.
    GameObject* Find(std::string_view name) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_) {
            if (root->IsDestroyQueued()) continue;
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_) {
            if (root->IsDestroyQueued()) continue;
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    void AddRoot(GameObject* object) { roots_.push_back(object); }
    void RemoveRoot(GameObject* object);

    Runtime& runtime_;
    std::string name_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
