// VibrationController: the quiet period and the switch.
#include "services/VibrationController.h"

#include "engine/core/Time.h"
#include "engine/sdk/Haptics.h"

namespace pellimo {

VibrationController::VibrationController() : vibrator_(&engine::Haptics::Vibrate) {}

void VibrationController::Vibrate(const VibrationConfig& config) {
    if (!isActive) return;
    const double now = engine::Time::RealtimeSinceStartup();
    if (!config.forceAwakeController && now < sleepTill) return;
    // Milliseconds become seconds: a quiet period of 500 ms begun at 12.0 s ends at 12.5 s. The
    // new end replaces the old one, so a forced vibration can also shorten a running quiet period.
    sleepTill = now + static_cast<double>(config.millisecondsSleepAndroid) / 1000.0;
    if (vibrator_) vibrator_(config.milliseconds);
}

}  // namespace pellimo
