// AttributionService: refuses a start without its component; records the start masked.
#include "engine/sdk/AttributionService.h"

#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"

namespace engine::sdk {

// Starts attribution only when a current Runtime holds an AttributionComponent, and records either
// the refusal or the accepted configuration. The app token passes through the mask before it
// reaches the call log.
std::string MaskToken(const std::string& token) {
    // Handled apart because four characters would otherwise be shown whole, and for fewer the
    // unsigned size() - 4 would wrap round. An eight-character "abcdefgh" becomes "****efgh".
    if (token.size() <= 4) return std::string(token.size(), '*');
    return std::string(token.size() - 4, '*') + token.substr(token.size() - 4);
}

AttributionService::AttributionService(const std::filesystem::path& dataFolder)
    : calls_(dataFolder, "attribution") {}

void AttributionService::Start(const AttributionConfig& config) {
    // HasCurrent is tested first, so Current is not reached without a Runtime.
    const bool hasComponent =
        Runtime::HasCurrent() && Runtime::Current().FindObjectOfType<AttributionComponent>(true) != nullptr;
    if (!hasComponent) {
        // Recorded before the throw, so the log keeps the refusal even if the caller catches the
        // exception.
        calls_.Record("start_refused", ",\"reason\":\"no AttributionComponent on a scene object\"");
        throw InvalidOperationError("attribution: start refused: its AttributionComponent is on no scene object");
    }
    const char* environment = config.environment == AttributionEnvironment::PRODUCTION ? "production" : "sandbox";
    const char* level = config.logLevel == AttributionLogLevel::SUPPRESS ? "suppress"
                        : config.logLevel == AttributionLogLevel::VERBOSE ? "verbose"
                                                                          : "info";
    calls_.Record("start", ",\"app_token\":" + JsonString(MaskToken(config.appToken)) +
                               ",\"environment\":\"" + environment + "\",\"log_level\":\"" + level +
                               "\",\"send_in_background\":" + (config.sendInBackground ? "true" : "false"));
    started_ = true;
}

}  // namespace engine::sdk
