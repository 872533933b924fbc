// ShopButtonExclamation: the start screen's shop-button mark, an ExclamationPoint that is not
// persisted (it starts hidden at every launch). The start screen drives it through
// IShopButtonMark; the holder reads Scale() each frame after Tick.
#pragma once

#include "game/ShopButtonMark.h"
#include "shop/ExclamationPoint.h"

namespace pellimo {

class ShopButtonExclamation final : public IShopButtonMark {
  public:
    void Init() override { mark_.Init(); }
    void SetTriggerAnyAndTryToTrigger() override {
        mark_.SetTrigger(ExclamationPoint::TriggerCause::Any);
        mark_.TryToTrigger();
    }
    void TryToDeactivate(float showTime, float hideTime) override {
        mark_.TryToDeactivate(showTime, hideTime);
    }
    void Tick(float unscaledDeltaTime) { mark_.Tick(unscaledDeltaTime); }
    float Scale() const { return mark_.Scale(); }
    ExclamationPoint& Mark() { return mark_; }

  private:
    ExclamationPoint mark_;
};

}  // namespace pellimo
