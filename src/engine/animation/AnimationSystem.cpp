// AnimationSystem: per-runtime registry of Animators and their evaluation in LateFrame.
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Registration {
    Runtime* runtime;
    AnimationSystem* system;
};
std::vector<Registration>& Registrations() {
    static std::vector<Registration> list;
    return list;
}

}  // namespace

AnimationSystem::AnimationSystem(Runtime& runtime, int order) : runtime_(runtime) {
    for (const Registration& r : Registrations()) {
        if (r.runtime == &runtime) throw InvalidOperationError("the runtime already has an AnimationSystem");
    }
    Registrations().push_back({&runtime, this});
    runtime_.AddSystem(*this, order);
}

AnimationSystem::~AnimationSystem() {
    runtime_.RemoveSystem(*this);
    std::erase_if(Registrations(), [this](const Registration& r) { return r.system == this; });
    for (Animator* a : animators_) {
        if (a) a->system_ = nullptr;
    }
}

AnimationSystem* AnimationSystem::Current() {
    if (!Runtime::HasCurrent()) return nullptr;
    Runtime* current = &Runtime::Current();
    for (const Registration& r : Registrations()) {
        if (r.runtime == current) return r.system;
    }
    return nullptr;
}

void AnimationSystem::Register(Animator& animator) {
    if (animator.system_ == this) return;
    animator.system_ = this;
    animators_.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
    holes_ = true;
    animator.system_ = nullptr;
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::LateFrame() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // By index: an event may enable another animator (appended) or disable one (nulled).
    const size_t n = animators_.size();
    // Each figure's state is scattered over a few kilobytes that a crowd does not keep in the
    // cache: the animators ahead are fetched in stages while this one is evaluated.
    constexpr size_t kAhead = kPrefetchAhead;
    for (size_t i = 0; i < n; ++i) {
        for (size_t stage = 0; stage < kAhead; ++stage) {
            const size_t ahead = i + kAhead - stage;
            if (ahead < animators_.size() && animators_[ahead]) animators_[ahead]->Prefetch(static_cast<int>(stage));
        }
        Animator* a = animators_[i];
        if (!a || !a->IsActiveAndEnabled()) continue;
        const float dt = a->UpdateMode() == AnimatorUpdateMode::UNSCALED_TIME ? unscaled : scaled;
        runtime_.SafeCall(*a, "Animator.Evaluate", [a, dt] { a->Evaluate(dt); });
    }
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

}  // namespace engine
