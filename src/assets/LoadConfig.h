// The start-up switches the asset manager and the game controller read.
#pragma once

namespace pellimo {

struct LoadConfig {
    bool shouldLoadIconsAlways = false;  // the asset manager loads every icon pack when enabled
    bool shouldWaitForFadeOut = false;   // the game starts paused until the loading screen has faded
};

// The switches in force; readers refer to the manager, not to a copy.
struct LoadConfigManager {
    LoadConfig loadConfig;
};

}  // namespace pellimo
