// Animator controllers and clips for the interface, read from JSON files (the caller names the
// path, under content/ui/). The humans build their controllers in code; the screens' show and hide
// graphs are content.
//
// A clip file:
//   {"name": "Show", "length": 0.3, "loop": false,
//    "tracks": [{"target": "", "alpha": [[0, 0], [0.3, 1]], "scale": [[0, [0.8, 0.8]], [0.3, [1, 1]]],
//                "position": [[0, [0, -100]], [0.3, [0, 0]]]}],
//    "events": [{"time": 0.3, "function": "OnShowAnimationEnd"}]}
// Keys are [seconds, value] in time order inside [0, length]; a target "" is the animator's own
// object, else a child's name or a path "Panel/Title"; vectors have 2 or 3 numbers.
//
// A controller file:
//   {"parameters": [{"name": "State", "type": "INT", "default": 0}],
//    "states": [{"name": "Show", "clip": "Show.json", "speed": 1}, {"name": "Hidden"}],
//    "defaultState": "Hidden",
//    "transitions": [{"from": "", "to": "Show", "duration": 0, "hasExitTime": false, "exitTime": 1,
//                     "canTransitionToSelf": false,
//                     "conditions": [{"mode": "EQUALS", "parameter": "State", "threshold": 1}]}]}
// A state's "clip" is a clip file's path relative to the controller's folder, or a clip object.
// Types are FLOAT, INT, BOOL, TRIGGER; modes IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUAL.
//
// Every fault throws FormatError "FILE: FIELD = VALUE: MESSAGE" (an unknown field too: a misspelt
// name must not silently take its default).
#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine::gui {

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& path);
std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& path);

}  // namespace engine::gui
