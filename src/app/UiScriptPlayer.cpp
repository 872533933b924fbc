/*
 * Each Update runs the script's due steps in list order, several in one frame when their times
 * have all passed.
 */
#include "app/UiScriptPlayer.h"

#include "engine/core/Time.h"
#include "ui/UiController.h"

namespace pellimo::app {

void UiScriptPlayer::Update() {
    const double now = engine::Time::UnscaledTime();
    // The small tolerance keeps rounding from delaying a step due exactly now.
    while (next_ < script_.steps.size() && script_.steps[next_].seconds <= now + 1e-9) {
        const UiScriptStep& step = script_.steps[next_++];
        step.run(*ui_, [](float scale) { engine::Time::SetTimeScale(scale); });
    }
}

}  // namespace pellimo::app
