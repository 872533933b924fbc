// IScreenController: the one-time wiring of a screen or widget (button listeners, subscriptions
// to its widgets' events, look-ups), done by Init rather than at creation. The UI controller calls
// Init once on every one under its canvas, inactive ones included; the settings screen and the
// shop sit on canvases of their own and are initialised by their owners.
#pragma once

namespace pellimo {

class IScreenController {
  public:
    virtual ~IScreenController() = default;
    virtual void Init() = 0;
};

}  // namespace pellimo
