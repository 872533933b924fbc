// A scene object: name, tag, layer, active flags, its Transform and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Runtime;

class GameObject : public Object {
public:
    // Made by Scene::CreateGameObject or GameObject::CreateChild.
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

private:
    // Read by every active check of every component each frame: next to the transform's pose.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    uint32_t contactHandlers_ = 0;  // bit i: component i overrides a contact call

public:
    Transform transform;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Layers are indices 0..31 named in Layers; a change tells every component (OnLayerChanged).
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Throws KeyNotFoundError for a name no layer has.
    void SetLayer(std::string_view layerName);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destroy() was called; the object goes at the end of the frame.
    bool IsDestroyQueued() const { return destroyQueued_; }

    Scene& GetScene() const { return *scene_; }
    GameObject& CreateChild(std::string name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, this object included; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Whether Components()[index]'s class overrides one of the contact calls (true past the
    // 32nd): the base class's calls do nothing, so a contact report need not visit the others.
    bool ComponentHandlesContacts(size_t index) const { return index >= 32 || ((contactHandlers_ >> index) & 1u) != 0; }

    // The first active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);

    // Internal: called by Transform after a re-parenting.
    void OnParentChanged();
    // Internal: position among its scene's roots.
    size_t SceneRootIndex() const;

private:
    friend class Runtime;
    friend class Scene;
    friend class Component;

    void AttachComponent(Component* component);
    void RefreshContactHandlers();
    void RefreshActiveInHierarchy();
    void NotifyParentChanged();
    void ActivateComponents();
    void DeactivateComponents();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t storeIndex_ = UINT32_MAX;  // slot in the runtime's object store
};

// Ends the object (with its children) or the component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Moves a root object into the scene kept across scene changes.
void DontDestroyOnLoad(GameObject* object);

namespace detail {
// The GameObject a Component under construction belongs to (set by AddComponent).
GameObject*& ConstructingOwner();
// The TickPhase calls T overrides: naming a member that T does not override names Component's
// own. An override that cannot be named from here (private) counts as one.
template <class T>
constexpr uint8_t TickPhasesOf() {
    using Own = void (Component::*)();
    uint8_t phases = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Own>; }) phases |= TICK_FIXED_UPDATE;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Own>; }) phases |= TICK_UPDATE;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Own>; }) phases |= TICK_LATE_UPDATE;
    return phases;
}
// Whether T overrides any contact call (named as TickPhasesOf names the per-frame ones).
template <class T>
constexpr bool HandlesContactsOf() {
    using Collides = void (Component::*)(const Collision&);
    using Triggers = void (Component::*)(Collider&);
    return !(requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), Collides>; } &&
             requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Triggers>; } &&
             requires { requires std::is_same_v<decltype(&T::OnTriggerStay), Triggers>; } &&
             requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Triggers>; });
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    GameObject* previous = detail::ConstructingOwner();
    detail::ConstructingOwner() = this;
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        detail::ConstructingOwner() = previous;
        throw;
    }
    detail::ConstructingOwner() = previous;
    T& ref = *component;
    static_cast<Component&>(ref).tickPhases_ = detail::TickPhasesOf<T>();
    static_cast<Component&>(ref).handlesContacts_ = detail::HandlesContactsOf<T>();
    static_cast<Component&>(ref).footprint_ = static_cast<uint16_t>(sizeof(T) < 1024 ? sizeof(T) : 1024);
    components_.push_back(std::move(component));
    RefreshContactHandlers();
    AttachComponent(&ref);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyQueued_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyQueued_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->destroyQueued_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform.Children()) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
