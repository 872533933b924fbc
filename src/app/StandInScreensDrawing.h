// Draws the stand-in interface (StandInScreens) until the UI controller's own screens are in the
// scene: the counters along the top, the screen's title, its buttons as labelled panels where
// the finger clicks them, the reward and the hourly button's countdown, and the fade. Plain
// panels and one font: enough to see and play every flow in the window and in screenshots.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/UiDrawList.h"

namespace pellimo::app {

class StandInScreens;

class StandInScreensDrawing : public engine::Component, public engine::UiDrawSource {
  public:
    explicit StandInScreensDrawing(StandInScreens& screens) : screens_(&screens) {}
    ~StandInScreensDrawing() override;
    void OnEnable() override;
    void OnDisable() override;
    void DrawUi(engine::UiDrawList& list) override;

  private:
    engine::Ref<StandInScreens> screens_;
    bool added_ = false;
};

}  // namespace pellimo::app
