// UiLocator: the current locator.
#include "engine/input/UiLocator.h"

namespace engine {
namespace {
UiLocator*& CurrentLocator() {
    static UiLocator* current = nullptr;
    return current;
}
}  // namespace

UiLocator* UiLocator::Current() { return CurrentLocator(); }
void UiLocator::SetCurrent(UiLocator* locator) { CurrentLocator() = locator; }

}  // namespace engine
