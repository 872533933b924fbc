// GameObject: activation through the hierarchy and component attachment.
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"

namespace engine {

// Turns changes of activity, layer and parent into calls on an object's components. SetActive and
// OnParentChanged both lead to RefreshActiveInHierarchy, which works out the effective flag from
// the object and its parent, runs ActivateComponents or DeactivateComponents if it changed, and
// goes on to the children. Callbacks may change the very lists being walked, so the loops use
// indices or copies. Destruction is only queued here, on the Runtime.
GameObject::GameObject(Scene& scene, std::string name)
    : transform(*this), name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::CreateChild(std::string name) {
    GameObject& child = scene_->GetRuntime().NewObject(*scene_, std::move(name));
    child.transform.SetParent(&transform, false);
    return child;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        throw ArgumentOutOfRangeError("layer", "a layer is an index from 0 to 31");
    }
    if (layer_ == layer) return;
    layer_ = layer;
    Runtime& runtime = scene_->GetRuntime();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        runtime.SafeCall(*c, "OnLayerChanged", [c] { c->OnLayerChanged(); });
    }
}

void GameObject::SetLayer(std::string_view layerName) {
    int layer = Layers::NameToLayer(layerName);
    if (layer < 0) throw KeyNotFoundError("no layer is named '" + std::string(layerName) + "'");
    SetLayer(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform.Parent();
    // An object that is on itself but has an inactive parent gets true && true && false, so it
    // stays off until the parent comes on and its walk reaches this object.
    bool now = activeSelf_ && !destroyQueued_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Children read only this flag of their parent, so when it has not changed the subtree needs
    // no visit.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Callbacks may re-parent children; walk a copy.
    std::vector<Transform*> children = transform.Children();
    for (Transform* child : children) {
        if (child->Parent() == &transform) child->gameObject().RefreshActiveInHierarchy();
    }
}

void GameObject::ActivateComponents() {
    Runtime& runtime = scene_->GetRuntime();
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->destroyQueued_) continue;
        // Awake runs once in a component's life. The flag goes up before the call, so a nested
        // activation started inside Awake does not run it again.
        if (!c->awoken_) {
            c->awoken_ = true;
            runtime.SafeCall(*c, "Awake", [c] { c->Awake(); });
        }
        // Tested only after Awake, which may have disabled the component or switched the object
        // off.
        if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
            c->enabledCalled_ = true;
            runtime.SafeCall(*c, "OnEnable", [c] { c->OnEnable(); });
            if (!c->started_) runtime.QueueStart(*c);
        }
        c->RefreshTickable();
    }
}

void GameObject::DeactivateComponents() {
    Runtime& runtime = scene_->GetRuntime();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        runtime.Routines().StopAllFor(*c);
        // OnDisable answers an earlier OnEnable; a component that is not waiting for one, such as
        // a disabled one, is passed over. Routines are stopped for both.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            runtime.SafeCall(*c, "OnDisable", [c] { c->OnDisable(); });
        }
        c->RefreshTickable();
    }
}

void GameObject::RefreshContactHandlers() {
    contactHandlers_ = 0;
    // With handlers at indices 0 and 3 the mask is 1 | 8 = 9. Shifting a 32-bit value by 32 or
    // more is undefined, so later components get no bit and ComponentHandlesContacts answers true
    // for them.
    for (size_t i = 0; i < components_.size() && i < 32; ++i) {
        if (components_[i]->handlesContacts_) contactHandlers_ |= 1u << i;
    }
}

void GameObject::AttachComponent(Component* component) {
    Runtime& runtime = scene_->GetRuntime();
    runtime.Track(*component);
    // On an inactive object the component is only tracked; Awake waits for ActivateComponents.
    if (!activeInHierarchy_) return;
    component->awoken_ = true;
    runtime.SafeCall(*component, "Awake", [component] { component->Awake(); });
    if (component->enabled_ && activeInHierarchy_ && !component->destroyQueued_) {
        component->enabledCalled_ = true;
        runtime.SafeCall(*component, "OnEnable", [component] { component->OnEnable(); });
        runtime.QueueStart(*component);
    }
    component->RefreshTickable();
}

void GameObject::OnParentChanged() {
    Transform* parent = transform.Parent();
    if (parent) {
        scene_->RemoveRoot(this);
        Scene* target = parent->gameObject().scene_;
        if (target != scene_) scene_->GetRuntime().MoveToScene(*this, *target);
    } else if (std::find(scene_->roots_.begin(), scene_->roots_.end(), this) == scene_->roots_.end()) {
        scene_->AddRoot(this);
    }
    // Scene membership is settled by now, and components hear of the new parent before any
    // OnEnable or OnDisable that its active state brings.
    NotifyParentChanged();
    RefreshActiveInHierarchy();
}

void GameObject::NotifyParentChanged() {
    // The whole subtree hears of it: a collider below a re-parented object may now belong to
    // another body.
    Runtime& runtime = scene_->GetRuntime();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        runtime.SafeCall(*c, "OnTransformParentChanged", [c] { c->OnTransformParentChanged(); });
    }
    std::vector<Transform*> children = transform.Children();
    for (Transform* child : children) {
        if (child->Parent() == &transform) child->gameObject().NotifyParentChanged();
    }
}

size_t GameObject::SceneRootIndex() const {
    const auto& roots = scene_->roots_;
    // An object that is not a root gets the number of roots, since find then returns the end.
    return static_cast<size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* scene : Runtime::Current().LoadedScenes()) {
        if (GameObject* found = scene->Find(name)) return found;
    }
    return nullptr;
}

void Destroy(GameObject* object) {
    if (object) object->GetScene().GetRuntime().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().GetScene().GetRuntime().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Runtime& runtime = object->GetScene().GetRuntime();
    // Called on a child, this passes on its topmost ancestor, not the child itself.
    runtime.MoveToScene(object->transform.Root().gameObject(), runtime.PersistentScene());
}

}  // namespace engine
