// The attribution SDK's stand-in. Starting needs the SDK's own component on a scene object
// (as the real one does); a start without it is refused with InvalidOperationError. The start
// is recorded in sdk/attribution.jsonl with the app token masked (all but its last four
// characters as '*'): a token is a secret of the game's account and never goes to a file whole.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/JsonLines.h"

namespace engine::sdk {

// The component the SDK needs on a scene object before it starts.
class AttributionComponent : public Component {};

enum class AttributionEnvironment { SANDBOX, PRODUCTION };
enum class AttributionLogLevel { VERBOSE, INFO, SUPPRESS };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::SANDBOX;
    AttributionLogLevel logLevel = AttributionLogLevel::INFO;
    bool sendInBackground = false;
};

// "****abcd": the token's last four characters; shorter tokens are masked whole.
std::string MaskToken(const std::string& token);

class AttributionService {
  public:
    explicit AttributionService(const std::filesystem::path& dataFolder);
    void Start(const AttributionConfig& config);
    bool IsStarted() const { return started_; }

  private:
    SdkCallLog calls_;
    bool started_ = false;
};

}  // namespace engine::sdk
