// The load configuration asset, content/loading/LoadConfigManager.json:
//   {"loadConfig": {"shouldLoadIconsAlways": false, "shouldWaitForFadeOut": false}}
// Absent, it keeps the defaults; a fault is recorded naming the file, the field and the value,
// and leaves that switch at its default.
#pragma once

#include <filesystem>

#include "assets/LoadConfig.h"
#include "game/content/ContentError.h"

namespace pellimo {

inline constexpr const char* kLoadConfigFile = "loading/LoadConfigManager.json";

LoadConfigManager ReadLoadConfigManager(const std::filesystem::path& contentDir, ContentErrors& errors);

}  // namespace pellimo
