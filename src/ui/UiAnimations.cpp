/*
 * Loads animator controllers through one cache, keyed by the full path string and shared by both
 * entry points. They differ in how they fail: the loading one turns an exception into a recorded
 * error and a null result, the attaching one lets it reach the caller.
 */
#include "ui/UiAnimations.h"

#include <map>

#include "engine/animation/Animator.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/gui/UiAnimationLoader.h"

namespace pellimo {
namespace {

std::shared_ptr<const engine::AnimatorController> Cached(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    // A load that throws leaves before the emplace, so a failed path is not remembered and the
    // next call tries it again.
    auto controller = engine::gui::LoadAnimatorController(path);
    cache.emplace(path, controller);
    return controller;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> LoadUiAnimatorController(
    const std::filesystem::path& uiDir, const std::string& rel, ContentErrors& errors) {
    try {
        return Cached((uiDir / rel).string());
    } catch (const std::exception& e) {
        errors.push_back({(std::filesystem::path("ui") / rel).string(), "", "", e.what()});
        return nullptr;
    }
}

engine::Animator& AttachUiAnimator(engine::GameObject& object, const std::filesystem::path& uiDir,
                                   const std::string& rel) {
    engine::Animator& animator = object.AddComponent<engine::Animator>();
    animator.SetUiMode(true);
    animator.SetController(Cached((uiDir / rel).string()));
    return animator;
}

}  // namespace pellimo
