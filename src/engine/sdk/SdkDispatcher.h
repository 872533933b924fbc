// SdkDispatcher: how the SDK stand-ins answer the game. A platform SDK calls back later, on the
// main thread: an answer posted now runs at the start of the next frame (never inside the call
// that asked), and work a stand-in runs on a worker thread is joined there too, before that
// frame's game code. Register it on the runtime before the input system.
#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine::sdk {

class SdkDispatcher : public FrameSystem {
  public:
    SdkDispatcher() = default;
    ~SdkDispatcher() override;
    SdkDispatcher(const SdkDispatcher&) = delete;
    SdkDispatcher& operator=(const SdkDispatcher&) = delete;

    // Runs `fn` at the start of the next frame (posted during frame N: frame N + 1).
    void Post(std::function<void()> fn);
    // Joins `worker` before the next frame's game code.
    void Adopt(std::thread worker);
    // Waits for the workers now (before the services their continuations touch go away).
    void JoinWorkers();
    // Per-frame work of a stand-in (due notifications, countdowns), after the posted answers.
    void AddTicker(std::function<void()> tick);

    // Joins the workers, then runs what was posted before this call, then the tickers.
    void BeginFrame() override;
    // The same, for the loops' use outside a frame (start-up, tests).
    void Pump() { BeginFrame(); }
    size_t PendingCount() const { return posted_.size(); }

  private:
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
    std::vector<std::thread> workers_;
    std::vector<std::function<void()>> tickers_;
};

}  // namespace engine::sdk
