// AppServices: the stand-ins, the analytics back-ends and the services' scene objects.
#include "app/AppServices.h"

#include <climits>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/WallClock.h"
#include "engine/sdk/CrashReporting.h"
#include "game/LevelController.h"
#include "game/GameController.h"
#include "services/AdsController.h"
#include "services/EditorAnalytics.h"
#include "services/EventLogAnalytics.h"
#include "services/ProgressionAnalytics.h"
#include "services/PushManager.h"
#include "services/StartupServices.h"
#include "storage/Storage.h"

namespace pellimo::app {
namespace {

ServicesContent ReadContent(const AppOptions& options) {
    ContentErrors errors;  // refused at start-up by the content check when there are any
    return ReadServicesContent(ResolveContentDir(options.contentDir), errors);
}

// A null pointer tells the analytics manager and back-ends that storage is off; otherwise they are
// handed the shared object, which they do not own.
const IPlayerProgressRepository* StorageOrNull() {
    return Storage::Shared().IsEnabled() ? &Storage::Shared() : nullptr;
}

}  // namespace

// Without --ads the defaults for this kind of run stand. A text the parser gives no value for
// falls back to the same defaults, so the caller gets a pair either way.
engine::sdk::AdPolicies AdPoliciesFor(const AppOptions& options, bool window) {
    engine::sdk::AdPolicies defaults;
    if (window) defaults = {engine::sdk::AdPolicy::INTERACTIVE, engine::sdk::AdPolicy::INTERACTIVE};
    if (!options.ads) return defaults;
    return engine::sdk::ParseAdPolicies(*options.ads, defaults, nullptr).value_or(defaults);
}

// Members are built in the order the header declares them, not the order listed here. The services
// take dataFolder and dispatcher, and ads reads content.adsNetwork, so those three must stay
// declared ahead of their users; adsPanels in turn needs ads. The body then connects the finished
// members to the runtime, input and analytics.
AppServices::AppServices(engine::Runtime& runtime, const AppOptions& options, bool window, engine::Input* input)
    : dataFolder(engine::ResolveDataFolder(options.dataDir)),
      content(ReadContent(options)),
      eventLog(dataFolder),
      progression(dataFolder),
      notifications(dataFolder, dispatcher, [] { return engine::WallClock::UnixSeconds(); }),
      attribution(dataFolder),
      social(dataFolder, dispatcher),
      ads(dataFolder, dispatcher, AdPoliciesFor(options, window), content.adsNetwork),
      adsPanels(ads),
      runtime_(runtime) {
    // After input: the answers of a frame's start see the finger that frame does.
    runtime.AddSystem(dispatcher, INT_MIN + 1);
    // The callback holds this object's address, so the dispatcher must stop ticking before the
    // object goes; the destructor takes it off the runtime.
    dispatcher.AddTicker([this] { notifications.DeliverDue(); });
    adsPanels.Attach(input);
    std::vector<std::shared_ptr<Analytics>> backends;
    // Back-ends follow the order of the content's list: an entry named twice is added twice, and
    // an empty list leaves the manager with none.
    for (const AnalyticsBackend b : content.analytics) {
        switch (b) {
        case AnalyticsBackend::EVENT_LOG:
            backends.push_back(std::make_shared<EventLogAnalytics>(StorageOrNull(), eventLog,
                                                                   [] { return engine::WallClock::UnixSeconds(); }));
            break;
        case AnalyticsBackend::PROGRESSION: backends.push_back(std::make_shared<ProgressionAnalytics>(progression)); break;
        case AnalyticsBackend::EDITOR:
            backends.push_back(std::make_shared<EditorAnalytics>(StorageOrNull(), dataFolder));
            break;
        }
    }
    analytics = std::make_unique<AnalyticsManager>(StorageOrNull(), std::move(backends));
}

// The body runs before the members are destroyed, so workers, panels and runtime let go while the
// services still exist. The runtime must still be alive here, since runtime_ is only a reference.
AppServices::~AppServices() {
    // A dependency check still running touches the event log: done before anything goes.
    dispatcher.JoinWorkers();
    adsPanels.Detach();
    runtime_.RemoveSystem(dispatcher);
}

// The components get raw pointers to this object's services, so it must outlive their use of them.
// The ads object comes first because its controller is handed to the game controller at the end.
void AppServices::AddToScene(engine::Scene& scene) {
    // The same choice as StorageOrNull, but through a pointer that is not const.
    IPlayerProgressRepository* storage = Storage::Shared().IsEnabled() ? &Storage::Shared() : nullptr;

    // Wired while inactive: its creation call initialises the network it is given.
    engine::GameObject& adsObject = scene.CreateGameObject("AdsController");
    adsObject.SetActive(false);
    AdsController& adsController = adsObject.AddComponent<AdsController>();
    adsController.Setup().analyticsManager = analytics.get();
    adsController.Setup().network = &ads;
    adsObject.SetActive(true);
    engine::DontDestroyOnLoad(&adsObject);

    PushManagerSetup push;
    push.storage = storage;
    push.service = &notifications;
    engine::GameObject& pushObject = scene.CreateGameObject("PushManager");
    pushObject.AddComponent<PushManager>(std::move(push));
    engine::DontDestroyOnLoad(&pushObject);

    engine::GameObject& startup = scene.CreateGameObject("PlatformServices");
    startup.AddComponent<AttributionManager>(content.attribution, &attribution);
    startup.AddComponent<SocialSdkManager>(&social);
    startup.AddComponent<ProgressionAnalyticsStarter>(&progression);
    startup.AddComponent<AdImpressionForwarder>();
    startup.AddComponent<CrashReportingStarter>(storage, &eventLog, &dispatcher);
    engine::DontDestroyOnLoad(&startup);

    // Both controllers are optional: a scene without one skips its wiring.
    if (LevelController* levels = scene.FindObjectOfType<LevelController>(true)) levels->SetAnalyticsManager(analytics.get());
    // The game controller's launch, quit, settings and reward events go to the same back-ends.
    if (GameController* game = scene.FindObjectOfType<GameController>(true)) {
        game->Setup().analytics = analytics.get();
        game->Setup().ads = &adsController;
    }
}

}  // namespace pellimo::app
