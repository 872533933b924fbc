// ExclamationPointSaveState: the remembered state of one ladle shape's shop exclamation mark.
#pragma once

#include "storage/LadleShape.h"
#include "storage/TriggerCause.h"

namespace pellimo {

// Plain value record of one mark; a default one has no cause and is not triggered. Equality
// compares all three members, so two states of one shape can differ.
struct ExclamationPointSaveState {
    TriggerCause triggerCause = TriggerCause::None;
    bool triggered = false;
    LadleShape ladleShape = LadleShape::DEFAULT;

    // Declared because the constructor below would otherwise suppress it.
    ExclamationPointSaveState() = default;
    ExclamationPointSaveState(TriggerCause triggerCause, bool triggered, LadleShape ladleShape)
        : triggerCause(triggerCause), triggered(triggered), ladleShape(ladleShape) {}

    friend bool operator==(const ExclamationPointSaveState&,
                           const ExclamationPointSaveState&) = default;
};

}  // namespace pellimo
