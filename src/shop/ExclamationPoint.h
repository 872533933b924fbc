// ExclamationPoint: the small mark that draws the player to something new in the shop, on each
// ladle-shape tile, on the ladle-shape page's header and on the start screen's shop button.
//
// A cause arms the mark (SetTrigger), TryToTrigger shows it, TryToDeactivate shows it a while and
// shrinks it away on real time (Tick with the unscaled frame time: the shop runs at time scale 0).
// A mark that belongs to a ladle shape remembers its cause and whether it was shown in Storage,
// so a shape announces itself once per cause across restarts. The holder reads Scale():
// 0 hidden, 1 shown, in between while shrinking.
#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "game/IScreenController.h"
#include "storage/LadleShape.h"
#include "storage/TriggerCause.h"

namespace pellimo {

class Storage;

class ExclamationPoint final : public IScreenController {
  public:
    using TriggerCause = pellimo::TriggerCause;

    // `storage` may be null for marks that are not persisted (header, shop button).
    explicit ExclamationPoint(Storage* storage = nullptr) : storage_(storage) {}

    engine::Event<> OnExclamationPointTriggerRequested;

    // Set by a ladle-shape tile before Init; a mark with a shape is persisted.
    void SetLadleShape(LadleShape shape) { ladleShape_ = shape; }
    const std::optional<LadleShape>& GetLadleShape() const { return ladleShape_; }

    void Init() override;
    void SetTrigger(TriggerCause cause);
    void TryToTrigger();
    void TryToDeactivate(float showTime, float hideTime);
    void TryToTriggerAndDeactivate(float showTime, float hideTime);
    // The holder was disabled: a running shrink stops, and a deactivated mark ends hidden.
    void OnHolderDisabled();
    void SetHolderActive(bool active) { holderActive_ = active; }
    // Advances the hide routine by `unscaledDeltaTime` seconds.
    void Tick(float unscaledDeltaTime);

    float Scale() const { return scale_; }
    TriggerCause CurrentTriggerCause() const { return currentTriggerCause_; }
    bool ShouldTrigger() const { return shouldTrigger_; }
    bool Triggered() const { return triggered_; }
    bool Deactivated() const { return deactivated_; }
    bool Hiding() const { return hiding_; }

  private:
    void Save(bool triggered) const;
    void StepHide();

    Storage* storage_;
    std::optional<LadleShape> ladleShape_;
    TriggerCause currentTriggerCause_ = TriggerCause::None;
    bool shouldTrigger_ = false;
    bool triggered_ = false;
    bool deactivated_ = false;
    bool holderActive_ = true;
    float scale_ = 0.0f;
    // The hide routine: real time since it started, its wait and its shrink.
    bool hiding_ = false;
    float hideClock_ = 0.0f;
    float showTime_ = 0.0f;
    float hideTime_ = 0.0f;
};

}  // namespace pellimo
