// The services' configuration assets under content/services/:
//   AnalyticsManager.json          {"analytics": ["EventLogAnalytics", "ProgressionAnalytics", "EditorAnalytics"]}
//   AdsNetworkConfig.json          the ads network's countdowns and banner height
//   AttributionManagerConfig.json  {"iOSAppToken": "…", "androidAppToken": "…"}
// A missing file keeps the defaults of a new asset; a fault names the file, the field and the value.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/AdsNetwork.h"
#include "game/content/ContentError.h"
#include "services/StartupServices.h"

namespace pellimo {

enum class AnalyticsBackend { EVENT_LOG, PROGRESSION, EDITOR };
// "EventLogAnalytics", "ProgressionAnalytics", "EditorAnalytics".
const char* AnalyticsBackendName(AnalyticsBackend backend);

struct ServicesContent {
    std::vector<AnalyticsBackend> analytics{AnalyticsBackend::EVENT_LOG, AnalyticsBackend::PROGRESSION,
                                            AnalyticsBackend::EDITOR};
    engine::sdk::AdsNetworkSettings adsNetwork;
    std::shared_ptr<const AttributionManagerConfig> attribution = std::make_shared<AttributionManagerConfig>();
};

// Reads the three assets of `contentDir`, adding each fault to `errors`.
ServicesContent ReadServicesContent(const std::filesystem::path& contentDir, ContentErrors& errors);

}  // namespace pellimo
