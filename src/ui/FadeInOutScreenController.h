// FadeInOutScreenController: the full-screen fade between levels. Show covers the screen with its
// overlay (OnFadeOut once covered), Hide uncovers it (OnFadeIn once gone). The overlay's clips
// run on real time, so the fade plays while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/IScreenController.h"

namespace pellimo {

class UiAnimatableElement;

class FadeInOutScreenController : public engine::Component, public IScreenController {
  public:
    UiAnimatableElement* fadeInOutElement = nullptr;
    engine::Event<> OnFadeOut;  // the overlay now covers the screen
    engine::Event<> OnFadeIn;   // the overlay has gone

    void Init() override;
    void Show();
    void Hide();
};

}  // namespace pellimo
