// UiLocator: how an input script's `tap NAME` finds its target without the input module knowing
// the UI toolkit: the toolkit's EventSystem registers itself as the current locator.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct LocateResult {
    enum class Status { FOUND, UNKNOWN, INACTIVE };
    Status status = Status::UNKNOWN;
    Vector2 center{0.0f};  // screen pixels, top-left origin, y down
    // FOUND, but the hit test at the centre finds another element that is neither inside the
    // object nor holding it (a fade or a popup over it): that element's name.
    std::string coveredBy;
};

class UiLocator {
public:
    virtual ~UiLocator() = default;
    virtual LocateResult Locate(std::string_view name) = 0;

    // The locator taps resolve through; null when no UI exists.
    static UiLocator* Current();
    static void SetCurrent(UiLocator* locator);
};

}  // namespace engine
