// SocialService: initialised a frame after asking.
#include "engine/sdk/SocialService.h"

#include "engine/sdk/SdkDispatcher.h"

namespace engine::sdk {

// Init only queues its completion on the dispatcher, whose next BeginFrame runs it.
SocialService::SocialService(const std::filesystem::path& dataFolder, SdkDispatcher& dispatcher)
    : calls_(dataFolder, "social"), dispatcher_(dispatcher) {}

void SocialService::Init(std::function<void()> onInitComplete) {
    calls_.Record("init");
    initializing_ = true;
    // The closure holds this, so the service must still exist when the dispatcher runs it.
    dispatcher_.Post([this, done = std::move(onInitComplete)] {
        // Set before done runs, so the callback already sees IsInitialized() true.
        initialized_ = true;
        initializing_ = false;
        calls_.Record("init_complete");
        if (done) done();
    });
}

void SocialService::ActivateApp() {
    ++activations_;
    calls_.Record("activate_app");
}

}  // namespace engine::sdk
