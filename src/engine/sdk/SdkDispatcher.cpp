// SdkDispatcher: posted answers and joined workers at the next frame's start.
#include "engine/sdk/SdkDispatcher.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::sdk {
namespace {

// Game code the platform calls back: a throw is logged like a component's, and the frame goes on.
void RunGuarded(const std::function<void()>& fn) {
    Runtime* runtime = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    if (runtime) runtime->BeginCall();
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("platform callback failed: ") + e.what());
    } catch (...) {
        Log::Error("platform callback failed: unknown exception");
    }
    if (runtime) runtime->EndCall();
}

}  // namespace

SdkDispatcher::~SdkDispatcher() { JoinWorkers(); }

void SdkDispatcher::JoinWorkers() {
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    workers_.clear();
}

void SdkDispatcher::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void SdkDispatcher::Adopt(std::thread worker) { workers_.push_back(std::move(worker)); }

void SdkDispatcher::AddTicker(std::function<void()> tick) { tickers_.push_back(std::move(tick)); }

void SdkDispatcher::BeginFrame() {
    JoinWorkers();
    // Answers posted while these run wait for the frame after.
    running_.swap(posted_);
    for (auto& fn : running_) RunGuarded(fn);
    running_.clear();
    for (auto& tick : tickers_) RunGuarded(tick);
}

}  // namespace engine::sdk
