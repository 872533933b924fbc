// VibrationController: plays a VibrationConfig on the phone's vibration unless vibration is off
// or an earlier vibration's quiet period is still running (a forced one plays through it and
// starts its own). Quiet periods run on real time, so they also end while the game is paused.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Singleton.h"
#include "services/VibrationConfig.h"

namespace pellimo {

class VibrationController : public engine::Singleton<VibrationController> {
  public:
    // The phone's "vibrate for N milliseconds"; by default engine::Haptics.
    using Vibrator = std::function<void(int64_t milliseconds)>;
    VibrationController();
    explicit VibrationController(Vibrator vibrator) : vibrator_(std::move(vibrator)) {}

    // Vibration on or off: set from the settings switch (starts off).
    bool isActive = false;
    // Real time since start-up (seconds) at which the quiet period ends.
    double sleepTill = 0.0;

    void Vibrate(const VibrationConfig& config);

  private:
    Vibrator vibrator_;
};

}  // namespace pellimo
