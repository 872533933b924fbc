// The toolkit's test kit (a runtime, the UI's event system, a 1080 x 1920 screen and a canvas)
// plus the animation system the screens' animators need.
#pragma once

#include "../gui/GuiTestKit.h"
#include "engine/animation/AnimationSystem.h"

namespace uitest {

class UiTest : public guitest::GuiTest {
  protected:
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
    engine::AnimationSystem animation{runtime};
};

}  // namespace uitest
