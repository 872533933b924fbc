/*
 * Spawn counts a catch and queues its streak number; Update later takes due numbers from the
 * queue, and Launch shows each on a pooled label. The end of a label's animation returns it to the
 * pool through OnCountAnimationEnd.
 */
#include "ui/PellimoCounterSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/RectTransform.h"
#include "game/UiSoundPorts.h"
#include "ui/PellimoCounter.h"

namespace pellimo {

void PellimoCounterSpawner::Start() {
    Build();
}

void PellimoCounterSpawner::Build() {
    // Both Start and Spawn call this, so whichever comes first builds, and a later call keeps the
    // existing pool and queue.
    if (pool_) return;
    // An amount of 0 or below still gives one label; cast unclamped, a negative one would become a
    // huge size.
    const auto capacity = static_cast<size_t>(std::max(config->countEffectMaxAmount, 1));
    engine::gui::ObjectPool<PellimoCounter>::Callbacks callbacks;
    callbacks.create = [this]() -> PellimoCounter* {
        PellimoCounter& counter = pellimoCounterTemplate(gameObject());
        counter.OnCountAnimationEnd.Add(*this, [this](PellimoCounter& c) { OnCountAnimationEnd(c); });
        return &counter;
    };
    callbacks.wake = [](PellimoCounter& c) { c.gameObject().SetActive(true); };
    callbacks.sleep = [](PellimoCounter& c) { c.gameObject().SetActive(false); };
    callbacks.destroy = [](PellimoCounter& c) { engine::Destroy(&c.gameObject()); };
    pool_ = std::make_unique<engine::gui::ObjectPool<PellimoCounter>>(std::move(callbacks), capacity);
    pool_->Prewarm(capacity);
    // Entries live one effect length after launch; a few per label cover any burst of catches.
    queue_.emplace(config->humanCollectedEffectLength, capacity * 4);
}

void PellimoCounterSpawner::Spawn(const engine::Vector2& position) {
    Build();
    const double now = engine::Time::GameTime();
    lastCountUpdateTime_ = now;
    if (auto* rect = gameObject().GetComponent<engine::gui::RectTransform>())
        rect->anchoredPosition = position;
    ++count_;
    queue_->Schedule(now, count_);
}

void PellimoCounterSpawner::Update() {
    if (!queue_) return;
    const double now = engine::Time::GameTime();
    // With resetTime 2, a catch at 10.0 and none by 12.0 zeroes the count, so the next catch shows
    // +1.
    if (count_ != 0 && now - lastCountUpdateTime_ >= config->resetTime) count_ = 0;
    queue_->RemoveFinished(now);
    queue_->LaunchDue(now, [this](int32_t value) { return Launch(value); });
}

bool PellimoCounterSpawner::Launch(int32_t value) {
    PellimoCounter* counter = pool_->TryGet();
    // False reports that no label was free, before the total, sound or event is touched.
    if (!counter) return false;
    counter->SetValue(value);
    ++launchedTotal_;
    if (soundManager) soundManager->PlayCommonHumanReachTarget();
    OnCounterLaunched.Raise(value);
    return true;
}

void PellimoCounterSpawner::OnCountAnimationEnd(PellimoCounter& counter) {
    pool_->Release(counter);
}

}  // namespace pellimo
