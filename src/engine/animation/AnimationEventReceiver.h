// How clip events reach game code: a component that wants them also derives from
// AnimationEventReceiver and registers its named methods in a table, e.g.
//   void RegisterAnimationEvents(AnimationEventTable& t) override {
//       t.Add("OnStandUpAnimationEnd", [this] { OnStandUpAnimationEnd(); });
//   }
// An event calls every method registered under its name by the components of the animator's
// object; an event nobody registered is logged as an error naming the object, clip and method.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimationEventTable {
public:
    using Method = std::function<void(const AnimationEvent&)>;
    void Add(std::string functionName, Method method) { entries_.push_back({std::move(functionName), std::move(method)}); }
    void Add(std::string functionName, std::function<void()> method) {
        Add(std::move(functionName), [m = std::move(method)](const AnimationEvent&) { m(); });
    }
    // Calls every method under `name`; returns how many were called.
    int Call(std::string_view name, const AnimationEvent& event) const {
        int n = 0;
        for (const auto& [key, method] : entries_) {
            if (key == name) {
                method(event);
                ++n;
            }
        }
        return n;
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& entry : entries_) n += entry.first == name ? 1 : 0;
        return n;
    }
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<std::string, Method>> entries_;
};

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // Called once per Animator that binds this component (at its first evaluation and at Rebind).
    virtual void RegisterAnimationEvents(AnimationEventTable& table) = 0;
};

}  // namespace engine
