// UiConfig: the interface's delays ("content/ui/UiConfig.json").
#pragma once

namespace pellimo {

struct UiConfig {
    // [s, game time] delay of the bonus level intro and of its drag-to-start panel.
    float delayBeforeBonusLevelScreenShow = 0.7f;
    // [s, game time] after the first drag, before the game screen switches to the level.
    float delayBeforeGameScreenShow = 0.4f;
};

}  // namespace pellimo
