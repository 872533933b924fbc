// The social SDK's stand-in: initialising completes a frame later (its callback runs at the next
// frame's start); app activations are recorded in sdk/social.jsonl.
#pragma once

#include <filesystem>
#include <functional>

#include "engine/sdk/JsonLines.h"

namespace engine::sdk {

class SdkDispatcher;

class SocialService {
  public:
    SocialService(const std::filesystem::path& dataFolder, SdkDispatcher& dispatcher);
    void Init(std::function<void()> onInitComplete);
    bool IsInitialized() const { return initialized_; }
    void ActivateApp();
    int ActivationCount() const { return activations_; }

  private:
    SdkCallLog calls_;
    SdkDispatcher& dispatcher_;
    bool initialized_ = false;
    bool initializing_ = false;
    int activations_ = 0;
};

}  // namespace engine::sdk
