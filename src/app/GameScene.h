// Assembly of the game scene from content: the composition root's "editor" wiring.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/content/GameContent.h"
#include "humans/FieldContent.h"

namespace pellimo {
struct FeedbackContent;
}

namespace pellimo::app {

struct AppOptions;

// Builds the scene from `content` and `field` (already read and checked): loads the layer
// matrix into the current physics world and puts the human manager beside the level controller.
// With `feedback`, the sound and vibration objects too, wired to the controllers.
void BuildGameScene(engine::Scene& scene, const AppOptions& options, const GameContent& content,
                    std::shared_ptr<const FieldContent> field, const FeedbackContent* feedback = nullptr);
// The same, reading the humans' content from the run's content folder (ContentLoadError on faults).
void BuildGameScene(engine::Scene& scene, const AppOptions& options, const GameContent& content);
// Reads the run's content first; throws ContentLoadError when it has faults.
void BuildGameScene(engine::Scene& scene, const AppOptions& options);
// The first overload's build in steps for a load in the background (the cosmetics, the world, the
// interface's pictures and fonts a few at a time, then the interface), each well under a frame.
// `options` and `content` must outlive the load.
std::vector<engine::Runtime::SceneStep> GameSceneSteps(const AppOptions& options, const GameContent& content,
                                                       std::shared_ptr<const FieldContent> field,
                                                       const FeedbackContent* feedback = nullptr);

}  // namespace pellimo::app
