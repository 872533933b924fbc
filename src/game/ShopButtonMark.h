// IShopButtonMark: the exclamation mark on the start screen's shop button, as the start screen
// drives it. The shop's exclamation point implements it; null until it exists.
#pragma once

namespace pellimo {

class IShopButtonMark {
  public:
    virtual ~IShopButtonMark() = default;
    virtual void Init() = 0;
    // Asks for the mark whatever caused it, then raises it if it may show.
    virtual void SetTriggerAnyAndTryToTrigger() = 0;
    // Lets the mark go: [s] show time and hide time.
    virtual void TryToDeactivate(float showTime, float hideTime) = 0;
};

}  // namespace pellimo
