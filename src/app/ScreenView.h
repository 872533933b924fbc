// ScreenView: the interface as a player sees it, read off the real screens for the bot each
// frame: the screen up (the UiState the UI controller applied last, with the level complete
// screen's step), the buttons a finger reaches now (active, not covered by anything else, with
// their rectangles as fractions of the screen), whether the fade covers the screen, the game
// screen's caught counter and the start screen's hourly bonus button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pellimo {
class UiController;
}

namespace pellimo::app {

// A button on the screen under the bot's name for it ("Continue", "ClaimX3", ...): the same name
// on every result screen for the same choice. Centre and size as fractions of the screen, from
// the top-left.
struct SeenButton {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
};

struct ScreenSnapshot {
    std::string screen;                 // the UiState's kind ("GameStart", "LevelComplete", ...)
    std::string step;                   // the level complete step, or empty
    std::vector<SeenButton> buttons;    // shown and taking the finger
    bool fading = false;                // the fade covers the screen
    int32_t points = 0, pointsMax = 0;  // the game screen's caught counter
    bool hourlyActive = false;          // the start screen's hourly bonus button can be pressed
    std::string hourlyLabel;            // its countdown "mm:ss" while it cannot
};

// The fade covers the screen now.
bool FadeCovers(const UiController& ui);

// What `ui` shows now; an empty snapshot before its first state.
ScreenSnapshot LookAtTheScreens(const UiController& ui);

}  // namespace pellimo::app
