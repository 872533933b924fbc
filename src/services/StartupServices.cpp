// The start-up components of attribution, social, progression analytics and crash reporting.
#include "services/StartupServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/sdk/AttributionService.h"
#include "engine/sdk/CrashReporting.h"
#include "engine/sdk/EventLogService.h"
#include "engine/sdk/ProgressionService.h"
#include "engine/sdk/SocialService.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

void AttributionManager::Start() {
    // Startup work done in Start, so it runs once for this component; the object is kept before
    // the SDK is set up.
    engine::DontDestroyOnLoad(&gameObject());
    // Without a config the token is empty, and InitAttribution still runs with it.
    InitAttribution(config_ ? config_->androidAppToken : std::string());
}

void AttributionManager::InitAttribution(const std::string& appToken) {
    engine::sdk::AttributionConfig config;
    config.appToken = appToken;
    config.environment = engine::sdk::AttributionEnvironment::PRODUCTION;
    config.logLevel = engine::sdk::AttributionLogLevel::SUPPRESS;
    config.sendInBackground = true;
    // The SDK's component gets an object of its own, kept across loads separately from this one.
    // It is created even when service_ is null; only the start call is skipped then.
    engine::GameObject& holder = gameObject().GetScene().CreateGameObject("Attribution");
    holder.AddComponent<engine::sdk::AttributionComponent>();
    engine::DontDestroyOnLoad(&holder);
    if (service_) service_->Start(config);
}

void SocialSdkManager::Awake() {
    // The callback captures this, so the component must still be alive when initialisation
    // completes.
    if (service_) service_->Init([this] { OnSocialSdkInitialized(); });
    engine::DontDestroyOnLoad(&gameObject());
}

void SocialSdkManager::OnApplicationPause(bool paused) {
    // A resume that comes before initialisation has completed reports nothing here;
    // OnSocialSdkInitialized reports the activation once it has.
    if (!paused && service_ && service_->IsInitialized()) service_->ActivateApp();
}

void SocialSdkManager::OnSocialSdkInitialized() {
    // Being called back is not taken as proof of success: the service is asked again before an
    // activation is reported.
    if (service_ && service_->IsInitialized()) service_->ActivateApp();
}

void ProgressionAnalyticsStarter::Start() {
    if (service_) service_->Initialize();
    engine::DontDestroyOnLoad(&gameObject());
}

void CrashReportingStarter::Start() {
    // Read now: the continuation runs on the platform's worker and touches nothing of the game.
    const std::string userId = storage_ ? storage_->UserId() : std::string();
    if (!dispatcher_) return;
    // Copied to a local so that the lambda captures the pointer and not this. The component may
    // then go away before the check ends, but the event log must outlive it.
    engine::sdk::EventLogService* eventLog = eventLog_;
    engine::sdk::CrashReporting::CheckAndFixDependenciesAsync(
        *dispatcher_, [userId, eventLog](engine::sdk::DependencyStatus status) {
            // With any other status neither crash reporting nor the event log receives the user
            // id, and nothing here tries again.
            if (status != engine::sdk::DependencyStatus::AVAILABLE) return;
            engine::sdk::CrashReporting::GetDefaultInstance();
            engine::sdk::CrashReporting::SetUserId(userId);
            if (eventLog) eventLog->SetUserId(userId);
        });
}

}  // namespace pellimo
