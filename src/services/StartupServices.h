// The four start-up components of the platform services, each on a scene object kept across
// scene loads and called by no other game code:
//   AttributionManager           starts the attribution SDK with the Android app token
//   SocialSdkManager             initialises the social SDK; reports an app activation once
//                                initialised and at every resume
//   ProgressionAnalyticsStarter  initialises the progression analytics SDK
//   CrashReportingStarter        hands the stored user id to crash reporting and the event log
//                                once the platform's dependency check reports them available
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine::sdk {
class AttributionService;
class SocialService;
class ProgressionService;
class EventLogService;
class SdkDispatcher;
}  // namespace engine::sdk

namespace pellimo {

class IPlayerProgressRepository;

struct AttributionManagerConfig {
    std::string iOSAppToken;
    std::string androidAppToken;
};

class AttributionManager : public engine::Component {
  public:
    AttributionManager(std::shared_ptr<const AttributionManagerConfig> config, engine::sdk::AttributionService* service)
        : config_(std::move(config)), service_(service) {}
    void Start() override;
    void InitAttribution(const std::string& appToken);

  private:
    std::shared_ptr<const AttributionManagerConfig> config_;
    engine::sdk::AttributionService* service_;
};

class SocialSdkManager : public engine::Component {
  public:
    explicit SocialSdkManager(engine::sdk::SocialService* service) : service_(service) {}
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnSocialSdkInitialized();

  private:
    engine::sdk::SocialService* service_;
};

class ProgressionAnalyticsStarter : public engine::Component {
  public:
    explicit ProgressionAnalyticsStarter(engine::sdk::ProgressionService* service) : service_(service) {}
    void Start() override;

  private:
    engine::sdk::ProgressionService* service_;
};

// The progression SDK's hook for ad impressions: this game registers nothing on it.
class AdImpressionForwarder : public engine::Component {};

class CrashReportingStarter : public engine::Component {
  public:
    CrashReportingStarter(const IPlayerProgressRepository* storage, engine::sdk::EventLogService* eventLog,
                          engine::sdk::SdkDispatcher* dispatcher)
        : storage_(storage), eventLog_(eventLog), dispatcher_(dispatcher) {}
    void Start() override;

  private:
    const IPlayerProgressRepository* storage_;
    engine::sdk::EventLogService* eventLog_;
    engine::sdk::SdkDispatcher* dispatcher_;
};

}  // namespace pellimo
