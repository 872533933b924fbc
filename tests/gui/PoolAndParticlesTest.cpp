// The object pool's exhaustion and recycling; UI particles flying onto their target on real time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/gui/ObjectPool.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiParticles.h"

namespace {

using namespace engine::gui;

class PoolTest : public guitest::GuiTest {
protected:
    // A pool of labels under the canvas, asleep as inactive objects.
    ObjectPool<Text> MakePool(size_t capacity) {
        return ObjectPool<Text>(
            {[this] { return &CreateText(Root(), "Label" + std::to_string(++made), "+1"); },
             [](Text& t) { t.gameObject().SetActive(true); }, [](Text& t) { t.gameObject().SetActive(false); },
             [](Text& t) { engine::Destroy(&t.gameObject()); }},
            capacity);
    }
    int made = 0;
};

TEST_F(PoolTest, AnExhaustedPoolGivesNothingUntilOneComesBack) {
    ObjectPool<Text> pool = MakePool(3);
    pool.Prewarm(5);  // never beyond the capacity
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool.CountInactive(), 3u);
    EXPECT_FALSE(Root().transform.GetChild(0).gameObject().ActiveSelf());
    std::vector<Text*> awake;
    for (int i = 0; i < 3; ++i) awake.push_back(pool.TryGet());
    for (Text* t : awake) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->gameObject().ActiveSelf());
    }
    EXPECT_EQ(pool.TryGet(), nullptr);  // all three on screen: none is made
    EXPECT_EQ(made, 3);
    pool.Release(*awake[1]);
    EXPECT_FALSE(awake[1]->gameObject().ActiveSelf());
    EXPECT_EQ(pool.TryGet(), awake[1]);  // the one released is reused
    pool.Release(*awake[1]);
    EXPECT_THROW(pool.Release(*awake[1]), engine::InvalidOperationError);
    Text& stranger = CreateText(Root(), "Stranger", "?");
    EXPECT_THROW(pool.Release(stranger), engine::InvalidOperationError);
    pool.Clear();
    EXPECT_EQ(pool.CountAll(), 0u);
}

TEST_F(PoolTest, APoolWithoutPrewarmMakesObjectsOnDemandUpToItsCapacity) {
    ObjectPool<Text> pool = MakePool(2);
    EXPECT_NE(pool.TryGet(), nullptr);
    EXPECT_NE(pool.TryGet(), nullptr);
    EXPECT_EQ(pool.TryGet(), nullptr);
    EXPECT_EQ(made, 2);
}

class ParticlesTest : public guitest::GuiTest {};

TEST_F(ParticlesTest, CoinsFlyOntoTheTargetOnRealTimeAndExtraOnesAreDropped) {
    RectTransform& counter = CreateElement(Root(), "CoinCounter", {1, 1}, {200, 100}, {-150, -100});
    auto& effects = CreateElement(Root(), "CoinFlight").gameObject().AddComponent<UiParticles>(8);
    effects.target = &counter;
    effects.flightTime = 0.5f;
    effects.flightTimeSpread = 0.0f;
    int arrived = 0;
    effects.onArrived.Add([&] { ++arrived; });
    canvas->Layout();
    engine::Time::SetTimeScale(0.0f);  // the game is paused: the coins still fly
    EXPECT_EQ(effects.Emit(10, {540, 400}), 8);
    EXPECT_EQ(effects.Emit(1), 0);
    const engine::Rect& r = counter.CanvasRect();
    const engine::Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    const float start = glm::length(engine::Vector2(540, 400) - centre);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0 / 60.0);
    };
    // Half-way through the flight every coin is nearer the counter than where it started; just
    // before the end, every one is about to land on it.
    frames(15);
    ASSERT_EQ(effects.AliveCount(), 8);
    for (size_t i = 0; i < 8; ++i) EXPECT_LT(glm::length(effects.ParticlePosition(i) - centre), start);
    frames(14);
    ASSERT_EQ(effects.AliveCount(), 8);
    for (size_t i = 0; i < 8; ++i) EXPECT_LT(glm::length(effects.ParticlePosition(i) - centre), 0.1f * start);
    EXPECT_EQ(arrived, 0);
    frames(2);
    EXPECT_EQ(arrived, 8);
    EXPECT_EQ(effects.AliveCount(), 0);
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
