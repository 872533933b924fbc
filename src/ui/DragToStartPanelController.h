// DragToStartPanelController: the area over the field whose first drag starts the level, with an
// animated title. The panel takes the drag from the moment it is active, also while the title
// still waits for its delay.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/IScreenController.h"

namespace pellimo {

class DragEventTrigger;
class UiAnimatableElement;

class DragToStartPanelController : public engine::Component, public IScreenController {
  public:
    UiAnimatableElement* title = nullptr;

    engine::Event<> OnDrag;  // a drag began on the panel
    engine::Event<> OnShow;  // the title was asked to show

    void Init() override;
    // `delay` [s, game time] before the title shows; the panel is active at once.
    void Show(std::optional<float> delay);
    // Inactive at once (a pending delayed title show ends with it), the title reset unanimated.
    void Hide();

  private:
    void ShowTitle();
    engine::Routine ShowTitleAfter(float delay);
    DragEventTrigger* dragEventTrigger_ = nullptr;
};

}  // namespace pellimo
