/*
 * SetNumber and AddToNumber start routines that set the slide's target after a delay. Update then
 * advances the numbers each frame while they slide, and ShowCurrent writes the label when its text
 * differs.
 */
#include "ui/SlidingNumber.h"

#include <charconv>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/gui/Text.h"

namespace pellimo {

void SlidingNumber::SetValueWithoutAnimation(int32_t value) {
    numbers_.Jump(value);
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    if (numberText) numberText->SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

void SlidingNumber::SetNumber(int32_t value) {
    StartRoutine(StartSlideAfterDelay(value, false));
    // Counted from the call: by default the slide starts at 0.5 s and lasts 1.5 s, so the notice
    // at 2.0 s falls about at its end.
    StartRoutine(RaiseEndAfter(config->animationTime + config->delayAfterAnimationEnd));
}

void SlidingNumber::AddToNumber(int32_t value) {
    StartRoutine(StartSlideAfterDelay(value, true));
}

engine::Routine SlidingNumber::StartSlideAfterDelay(int32_t value, bool add) {
    co_await engine::WaitForSecondsRealtime{config->delayBeforeAnimation};
    // Adding to the target, not the shown number, keeps overlapping additions exact: from 10, +5
    // then +3 ends at 18.
    numbers_.SlideTo(add ? numbers_.desiredNumber + value : value);
}

engine::Routine SlidingNumber::RaiseEndAfter(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    OnAnimationEnd.Raise();
}

void SlidingNumber::Update() {
    if (!numbers_.IsSliding()) return;
    numbers_.Advance(engine::Time::UnscaledDeltaTime(), config->animationTime);
    ShowCurrent();
}

void SlidingNumber::ShowCurrent() {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, ShownNumber(numbers_.currentNumber)).ptr;
    const std::string_view shown(text, static_cast<size_t>(end - text));
    // Several frames can round to the same number, and those raise no event.
    if (numberText && numberText->GetText() == shown) return;
    OnNumberChange.Raise();
    if (numberText) numberText->SetText(shown);
}

}  // namespace pellimo
