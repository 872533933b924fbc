// The game scene's sound and vibration: the SoundManager with its one-shot and long-play sources,
// the VibrationController, and the game controller's feedback port on them.
#pragma once

#include "engine/core/Scene.h"

namespace pellimo {
struct FeedbackContent;
class GameFeedback;
class SoundManager;
}  // namespace pellimo

namespace pellimo::app {

struct FeedbackObjects {
    SoundManager* sound = nullptr;
    GameFeedback* feedback = nullptr;
};

// Builds the objects from `content` (already read and checked) and applies the stored sound and
// vibration switches as the settings screen's Init does: the listener volume 1 or 0, vibration
// on or off (the defaults when no progress is loaded).
FeedbackObjects BuildFeedback(engine::Scene& scene, const FeedbackContent& content);

}  // namespace pellimo::app
