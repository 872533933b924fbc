// Reading the load configuration asset.
#include "assets/LoadConfigFile.h"

#include "game/content/AssetFile.h"
#include "game/content/JsonFields.h"

namespace pellimo {

// Fills a manager that starts out with the default switches, so when parsing yields no document
// those defaults are returned unchanged.
LoadConfigManager ReadLoadConfigManager(const std::filesystem::path& contentDir, ContentErrors& errors) {
    LoadConfigManager manager;
    const std::unique_ptr<nlohmann::json> json = ParseOptionalAsset(contentDir, kLoadConfigFile, errors);
    if (!json) return manager;
    const std::string file = (std::filesystem::path("content") / kLoadConfigFile).generic_string();
    JsonFields top(*json, file, "", errors);
    // Without a loadConfig node both switches stay false. Each reader gets its own Finish call
    // once its fields have been read.
    if (const nlohmann::json* node = top.Value("loadConfig")) {
        JsonFields config(*node, file, "loadConfig", errors);
        config.Bool("shouldLoadIconsAlways", manager.loadConfig.shouldLoadIconsAlways);
        config.Bool("shouldWaitForFadeOut", manager.loadConfig.shouldWaitForFadeOut);
        config.Finish();
    }
    top.Finish();
    return manager;
}

}  // namespace pellimo
