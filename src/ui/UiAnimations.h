// The screens' animation controllers: loaded from JSON under the content folder's "ui" folder
// (engine/gui's loader), cached by path, and attached to an element in the animator's UI mode.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "game/content/ContentError.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace pellimo {

// The controller at `uiDir`/`rel`; a fault is recorded (file, field, value) and null returned.
std::shared_ptr<const engine::AnimatorController> LoadUiAnimatorController(
    const std::filesystem::path& uiDir, const std::string& rel, ContentErrors& errors);

// An Animator in UI mode with that controller on `object` (a fault is a FormatError).
engine::Animator& AttachUiAnimator(engine::GameObject& object, const std::filesystem::path& uiDir,
                                   const std::string& rel);

}  // namespace pellimo
