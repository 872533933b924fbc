// The rising catch labels built from the shipped layout: the streak number, the spread of quick
// catches, the pool running out, and the coin fly-in's emission point.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Time.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiParticles.h"
#include "support/ContentCopy.h"
#include "ui/CoinCollectAnimationController.h"
#include "ui/PellimoCounter.h"
#include "ui/PellimoCounterSpawner.h"
#include "ui/WidgetScreens.h"

namespace pellimo {
namespace {

// Builds the label spawner from the shipped content and records each launch with its game time, at
// the same index in both lists. Build must come before the first Spawn, since it sets the spawner
// and runs the frame that makes the pool. Spawn only schedules a label; later frames launch it
// once its time has come and the pool has one free. The tests compare this record with the texts
// of the awake labels. The coin test needs no spawner and builds its own elements.
class CatchCountersTest : public uitest::UiTest {
  protected:
    void Build(int poolSize = 40) {
        PellimoCounterSpawnerConfig config;
        config.countEffectMaxAmount = poolSize;
        spawner = &BuildPellimoCounterSpawner(Root(), testsupport::kShippedContent, config, nullptr);
        spawner->OnCounterLaunched.Add([this](int32_t v) {
            launched.push_back(v);
            launchTimes.push_back(engine::Time::GameTime());
        });
        Frames(1);  // the pool is made at start
    }
    // The labels awake now and what they show.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        // The search passes over sleeping objects, so with all 40 pooled labels asleep the result
        // is empty.
        for (PellimoCounter* c : spawner->gameObject().GetComponentsInChildren<PellimoCounter>())
            texts.push_back(c->text->GetText());
        return texts;
    }

    PellimoCounterSpawner* spawner = nullptr;
    std::vector<int32_t> launched;
    std::vector<double> launchTimes;
};

TEST_F(CatchCountersTest, ThePoolIsMadeUpFrontAndAsleep) {
    Build();
    EXPECT_EQ(spawner->Pool()->CountAll(), 40u);
    EXPECT_EQ(spawner->Pool()->CountActive(), 0u);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CatchCountersTest, ThreeQuickCatchesRiseOneAfterAnotherAndTheStreakRestarts) {
    Build();
    // No frame runs between this reading and the three spawns, so all three catches share the time
    // `a`.
    const double a = engine::Time::GameTime();
    spawner->Spawn({100.0f, -200.0f});
    spawner->Spawn({100.0f, -200.0f});
    spawner->Spawn({120.0f, -180.0f});
    EXPECT_EQ(spawner->gameObject().GetComponent<engine::gui::RectTransform>()->anchoredPosition,
              engine::Vector2(120.0f, -180.0f)) << "the labels move to the last catch";
    Frames(1);
    // The second label is due only L/3, about 0.167 s or ten frames, after the first.
    EXPECT_EQ(Shown(), std::vector<std::string>{"+1"});
    // The third label is due at about 0.333 s, so 40 more frames (0.667 s) cover all three
    // launches.
    Frames(40);
    ASSERT_EQ(launched, (std::vector<int32_t>{1, 2, 3}));
    const double L = 0.5;
    // A label launches on a frame, not at its exact due time, so it may be up to one frame off.
    EXPECT_NEAR(launchTimes[1] - a, L / 3, 1.0 / 60.0 + 1e-6);
    EXPECT_NEAR(launchTimes[2] - a, 2 * L / 3, 1.0 / 60.0 + 1e-6);
    Frames(150);  // more than resetTime (2 s) without a catch
    EXPECT_TRUE(Shown().empty()) << "every label went back to sleep";
    spawner->Spawn({0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"+1"}) << "a new streak";
}

TEST_F(CatchCountersTest, WithThePoolInUseALabelWaitsAndOneTooLateIsNeverShown) {
    // With a single label, the three catches are due at 0, 0.167 and 0.333 s, but each launch
    // keeps the label busy for 0.5 s.
    Build(1);
    spawner->Spawn({0.0f, 0.0f});
    spawner->Spawn({0.0f, 0.0f});
    spawner->Spawn({0.0f, 0.0f});
    Frames(20);
    EXPECT_EQ(launched, std::vector<int32_t>{1}) << "the second waits for the only label";
    // The first label is back near 0.5 s, and these frames reach 0.667 s, so the second catch
    // rises late instead of being lost.
    Frames(20);
    EXPECT_EQ(launched, (std::vector<int32_t>{1, 2})) << "it rises once the first came back";
    // The second catch holds the label until about 1 s, while the third's effect would have ended
    // at 0.833 s, so the third is dropped.
    Frames(60);
    EXPECT_EQ(launched, (std::vector<int32_t>{1, 2})) << "the third's time passed while it waited";
    EXPECT_TRUE(spawner->Queue()->Entries().empty());
}

TEST_F(CatchCountersTest, ACoinWithoutAPositionStartsFromTheEffectsOwnPlace) {
    engine::gui::RectTransform& counter = engine::gui::CreateElement(Root(), "CoinsView", {0.9f, 0.95f}, {200, 100});
    engine::gui::RectTransform& effect = engine::gui::CreateElement(Root(), "BonusCoins", {0.5f, 0.4f}, {100, 100});
    CoinCollectAnimationController& coins =
        AttachCoinCollectAnimation(effect.gameObject(), counter, testsupport::kShippedContent);
    Frames(1);
    coins.PlayCoinCollectedAnimation(std::nullopt);
    auto* particles = effect.gameObject().GetComponent<engine::gui::UiParticles>();
    ASSERT_EQ(particles->AliveCount(), 1);
    const engine::Rect r = effect.CanvasRect();
    const engine::Vector2 p = particles->ParticlePosition(0);
    // The particle must start at the centre of the effect's rectangle, so half the size is added
    // to its corner.
    EXPECT_NEAR(p.x, r.x + r.width / 2, 1.0f);
    EXPECT_NEAR(p.y, r.y + r.height / 2, 1.0f);
    EXPECT_EQ(effect.anchoredPosition, engine::Vector2(0.0f)) << "the effect stays where it is";
    // Game time now stands still, so the 70 frames (about 1.17 s) can finish the flight only if it
    // runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    Frames(70);
    EXPECT_EQ(particles->AliveCount(), 0) << "it flew to the counter on real time";
}

}  // namespace
}  // namespace pellimo
