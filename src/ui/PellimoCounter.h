// PellimoCounter: one rising "+n" label of the catch counters. Its own float-and-fade clip calls
// OnFadeAnimationEnd at its end, and the label reports itself done (the spawner puts it back to
// sleep in its pool).
#pragma once

#include <cstdint>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::gui {
class Text;
}

namespace pellimo {

class PellimoCounter : public engine::Component, public engine::AnimationEventReceiver {
  public:
    engine::gui::Text* text = nullptr;
    engine::Event<PellimoCounter&> OnCountAnimationEnd;

    // The label shows "+3" for 3.
    void SetValue(int32_t value);
    void OnFadeAnimationEnd() { OnCountAnimationEnd.Raise(*this); }

    void RegisterAnimationEvents(engine::AnimationEventTable& table) override {
        table.Add("OnFadeAnimationEnd", [this] { OnFadeAnimationEnd(); });
    }
};

}  // namespace pellimo
