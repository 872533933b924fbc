// LadleContent: the ladle's and the camera's configuration assets, read from the content folder.
//
//   ladle/LadleConfig.json        the LadleConfig of normal levels
//   ladle/BonusLadleConfig.json   the LadleConfig of bonus levels
//   ladle/positions/*.json        LadlePositionConfig assets (configs and levels name them)
//   camera/*.json                 CameraConfig assets, in file name order (at least two)
// Faults name file, field and value, as the rest of the content does. Beyond malformed values the
// checker refuses a defaultScale with an axis <= 0 and a missing DefaultLadlePositionConfig: the
// ladle would vanish or keep a stale pose at every level change.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/LevelManagerConfig.h"
#include "game/content/ContentError.h"
#include "ladle/CameraConfig.h"
#include "ladle/LadleConfig.h"

namespace pellimo {

struct LadleContent {
    std::shared_ptr<const LadleConfig> ladleConfig;       // never null after reading
    std::shared_ptr<const LadleConfig> bonusLevelConfig;  // never null after reading
    // Every position asset read, by content path ("ladle/positions/Start.json").
    std::map<std::string, std::shared_ptr<const LadlePositionConfig>> positions;
    std::vector<CameraConfig> cameraConfigs;
};

// Reads the assets above and the extra ladle positions the levels of `levels` name (may be null).
// Faults are appended to `errors`; what could not be read keeps the assets' defaults.
LadleContent ReadLadleContent(const std::filesystem::path& dir, const LevelManagerConfig* levels,
                              ContentErrors& errors);

}  // namespace pellimo
