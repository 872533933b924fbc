// A scene stepped with a fixed seed and frame time gives the same state hash every run and in
// every build (debug, release, asan). A change of the stored hash means a behaviour change in
// the core's frame loop, routines, random source or transform maths: update it only on purpose.
#include <gtest/gtest.h>

#include "CoreTestKit.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Drifter : public Component {
public:
    Vector3 velocity{0.0f};
    void Start() override {
        velocity = {Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f)};
        StartRoutine(Turn());
    }
    void FixedUpdate() override { transform().Translate(velocity * Time::DeltaTime()); }
    void Update() override { transform().RotateAroundUp(90.0f * Time::DeltaTime()); }
    Routine Turn() {
        for (;;) {
            co_await WaitForSeconds{Random::Range(0.1f, 0.4f)};
            velocity = Vector3(-velocity.z, 0.0f, velocity.x);
            if (Random::Range(0, 8) == 0) {
                GameObject& spark = gameObject().CreateChild("Spark");
                spark.transform.SetLocalPosition({0, Random::Value(), 0});
            }
        }
    }
};

uint64_t RunScene(uint64_t seed) {
    Runtime runtime;
    Random::InitState(seed);
    for (int i = 0; i < 40; ++i) {
        GameObject& o = runtime.ActiveScene().CreateGameObject("Drifter");
        o.transform.SetPosition({Random::Range(-5.0f, 5.0f), 0, Random::Range(-10.0f, 10.0f)});
        o.AddComponent<Drifter>();
    }
    for (int frame = 0; frame < 300; ++frame) {
        if (frame == 120) Time::SetTimeScale(0.0f);
        if (frame == 150) Time::SetTimeScale(1.5f);
        runtime.Frame(coretest::kFrame);
    }
    return HashSceneState(runtime);
}

TEST(DeterminismTest, SameSeedSameHashAcrossRunsAndBuilds) {
    const uint64_t first = RunScene(42);
    EXPECT_EQ(RunScene(42), first);
    EXPECT_NE(RunScene(43), first);
    EXPECT_EQ(first, 0x125316c4a2cf5daaULL) << std::hex << "state hash 0x" << first;
}

}  // namespace
