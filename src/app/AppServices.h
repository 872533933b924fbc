// The platform services of a run: the SDK stand-ins on the player's data folder, the analytics
// manager over its configured back-ends, and the start-up components, the ads controller and
// the push manager on scene objects kept across scene loads. One per run, made after the engine
// systems (its dispatcher joins them) and alive until the runtime is gone.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdsNetwork.h"
#include "engine/sdk/AdsPanels.h"
#include "engine/sdk/AttributionService.h"
#include "engine/sdk/EventLogService.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/ProgressionService.h"
#include "engine/sdk/SdkDispatcher.h"
#include "engine/sdk/SocialService.h"
#include "services/AnalyticsManager.h"
#include "services/ServicesContent.h"

namespace pellimo::app {

struct AppOptions;

// The ads policies of a run: --ads, else complete headless and interactive in a window.
engine::sdk::AdPolicies AdPoliciesFor(const AppOptions& options, bool window);

class AppServices {
  public:
    AppServices(engine::Runtime& runtime, const AppOptions& options, bool window, engine::Input* input);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // Puts the services' objects into `scene` (kept across loads) and wires the level flow's
    // analytics; call after the game scene is built.
    void AddToScene(engine::Scene& scene);

    engine::sdk::SdkDispatcher dispatcher;
    std::filesystem::path dataFolder;
    ServicesContent content;
    engine::sdk::EventLogService eventLog;
    engine::sdk::ProgressionService progression;
    engine::sdk::NotificationService notifications;
    engine::sdk::AttributionService attribution;
    engine::sdk::SocialService social;
    engine::sdk::AdsNetwork ads;
    engine::sdk::AdsPanels adsPanels;
    std::unique_ptr<AnalyticsManager> analytics;

  private:
    engine::Runtime& runtime_;
};

}  // namespace pellimo::app
