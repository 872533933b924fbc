// Particle emitters: counts and lifetimes, rate and bursts over the cycle, stop, emit at a point
// with the shape, world and local simulation, the seeded random source and the unscaled clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
namespace {

// Steps particle emitters through runtime frames of 0.02 s and checks how many particles exist,
// where they are and whether the system still emits or plays. MakeEmitter returns a silenced
// emitter, which a test configures before it calls Emit or Play; Run then advances the time. The
// fixture seeds the shared random source before each test, so the random draws repeat from run to
// run. The last test creates its emitter by hand because it checks the automatic start that
// MakeEmitter suppresses.
constexpr float kFrame = 0.02f;

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : simulation(runtime) { Random::InitState(42); }

    // An emitter that emits only when told to (no rate, no bursts, not playing).
    ParticleSystem& MakeEmitter(const Vector3& at = Vector3(0.0f)) {
        GameObject& o = runtime.ActiveScene().CreateGameObject("Burst");
        o.transform.SetPosition(at);
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        // A new ParticleSystem starts playing by itself, so it is stopped here. The rate is also
        // set to zero, as otherwise a later Play would emit more than the test asked for.
        ps.Stop();
        ps.emission.rateOverTime = 0.0f;
        ps.main.startLifetime = MinMaxFloat::Constant(1.0f);
        return ps;
    }
    void Run(float seconds) {
        // The frame count is rounded, not cut off: 0.9 / 0.02 may come out just below 45 in
        // floating point, and truncation would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) runtime.Frame(kFrame);
    }

    // Declared before the simulation, which is constructed from it.
    Runtime runtime;
    ParticleSimulation simulation;
};

TEST_F(ParticleTest, EmittedParticlesLiveTheirStartLifetime) {
    ParticleSystem& ps = MakeEmitter();
    ps.Emit(5);
    EXPECT_EQ(ps.ParticleCount(), 5);
    EXPECT_TRUE(ps.IsAlive());
    Run(0.9f);
    EXPECT_EQ(ps.ParticleCount(), 5);
    // 45 frames of 0.02 s use up 0.9 s of the 1 s lifetime. The six frames below bring the age to
    // 1.02 s, past the end.
    EXPECT_NEAR(ps.Particles()[0].remainingLifetime, 0.1f, 1e-4f);
    Run(0.12f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, RandomLifetimesStayInTheirRangeAndDieInOrder) {
    ParticleSystem& ps = MakeEmitter();
    ps.main.startLifetime = MinMaxFloat::Range(0.5f, 1.5f);
    ps.Emit(200);
    for (const Particle& p : ps.Particles()) {
        EXPECT_GE(p.startLifetime, 0.5f);
        EXPECT_LE(p.startLifetime, 1.5f);
    }
    Run(1.0f);
    // Lifetimes spread evenly over 0.5 to 1.5 s leave about half of the 200 alive after 1 s; the
    // bounds are wide enough for chance.
    EXPECT_GT(ps.ParticleCount(), 60);
    EXPECT_LT(ps.ParticleCount(), 140);
    // Survivors must have been given more than the elapsed second. The small margin absorbs the
    // rounding of 50 summed steps.
    for (const Particle& p : ps.Particles()) EXPECT_GT(p.startLifetime, 1.0f - 1e-4f);
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ParticleSystem& ps = MakeEmitter();
    ps.main.maxParticles = 8;
    ps.Emit(5);
    ps.Emit(5);
    // The second call adds three of its five particles and the rest are dropped.
    EXPECT_EQ(ps.ParticleCount(), 8);
}

TEST_F(ParticleTest, BurstsAndRateFollowTheCycle) {
    struct Case {
        const char* name;
        bool loop;
        float rate;
        ParticleBurst burst;
        float seconds;
        int expected;
    };
    // Burst values are time, count, repeats, interval and probability. With a 1 s cycle, 2.5 s of
    // looping sees bursts at 0, 1 and 2 s, so 90 particles. The count 10.5 gives 10 whole
    // particles at each of 0.2, 0.3 and 0.4 s, so 30.
    const Case cases[] = {
        {"one burst at the start", false, 0.0f, {0.0f, 30.0f, 1, 0.01f, 1.0f}, 0.1f, 30},
        {"a burst per loop", true, 0.0f, {0.0f, 30.0f, 1, 0.01f, 1.0f}, 2.5f, 90},
        {"non-looping bursts once", false, 0.0f, {0.0f, 30.0f, 1, 0.01f, 1.0f}, 2.5f, 30},
        {"three repeats", false, 0.0f, {0.2f, 10.5f, 3, 0.1f, 1.0f}, 0.9f, 30},
        {"never by probability 0", true, 0.0f, {0.0f, 10.0f, 1, 0.01f, 0.0f}, 0.5f, 0},
        {"rate 20 per second", true, 20.0f, {5.0f, 0.0f, 1, 0.01f, 1.0f}, 1.0f, 20},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = MakeEmitter();
        ps.main.duration = 1.0f;
        ps.main.loop = c.loop;
        // Longer than the longest run, so no particle dies and the count equals the number
        // emitted.
        ps.main.startLifetime = MinMaxFloat::Constant(10.0f);
        ps.emission.rateOverTime = c.rate;
        ps.emission.bursts = {c.burst};
        ps.Play();
        Run(c.seconds);
        // Bursts must match exactly; a steady rate may be off by one, depending on where the last
        // frame falls.
        EXPECT_NEAR(ps.ParticleCount(), c.expected, c.rate > 0 ? 1 : 0) << c.name;
        EXPECT_EQ(ps.IsEmitting(), c.loop || c.seconds < 1.0f) << c.name;
    }
}

TEST_F(ParticleTest, ANonLoopingSystemStopsPlayingWhenItsParticlesAreGone) {
    ParticleSystem& ps = MakeEmitter();
    ps.main.duration = 0.5f;
    ps.main.loop = false;
    ps.emission.bursts = {{0.0f, 4.0f, 1, 0.01f, 1.0f}};
    ps.Play();
    // Emission ended at 0.5 s, but the burst from time 0 lives until 1.0 s, so the system counts
    // as playing in between. The next run ends at 1.1 s, after the last particle has gone.
    Run(0.6f);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying()) << "its particles still fly";
    Run(0.5f);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionAndOptionallyClears) {
    ParticleSystem& ps = MakeEmitter();
    ps.emission.rateOverTime = 50.0f;
    ps.Play();
    Run(0.2f);
    const int emitted = ps.ParticleCount();
    ASSERT_GT(emitted, 5);
    ps.Stop();
    // After an explicit Stop the system no longer counts as playing, although its particles are
    // still alive.
    EXPECT_FALSE(ps.IsPlaying());
    Run(0.2f);
    EXPECT_EQ(ps.ParticleCount(), emitted) << "no new particles, the old ones live on";
    ps.Stop(ParticleStopBehavior::STOP_EMITTING_AND_CLEAR);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleTest, EmitAtAPointSpreadsByTheShape) {
    ParticleSystem& ps = MakeEmitter(Vector3(10, 0, 0));
    ps.shape.shapeType = ParticleShapeType::SPHERE;
    ps.shape.radius = 0.5f;
    ps.main.startSpeed = MinMaxFloat::Constant(0.0f);
    ParticleEmitParams at;
    at.position = Vector3(3, 1, 0);  // emitter-local (local simulation)
    at.applyShapeToPosition = true;
    ps.Emit(at, 50);
    float farthest = 0.0f;
    for (const Particle& p : ps.Particles()) farthest = std::max(farthest, glm::distance(p.position, *at.position));
    EXPECT_LE(farthest, 0.5f + 1e-4f);
    EXPECT_GT(farthest, 0.2f) << "the shape spreads them";
    // The emitter stands at x = 10 and the particles start around local x = 3, so in the world
    // they lie at 13, give or take the radius.
    EXPECT_NEAR(ps.WorldPosition(ps.Particles()[0]).x, 13.0f, 0.5f);

    // The loop below checks each remaining particle, so the spread ones have to go first.
    ps.Clear();
    at.applyShapeToPosition = false;
    ps.Emit(at, 3);
    for (const Particle& p : ps.Particles()) EXPECT_EQ(p.position, *at.position);
}

TEST_F(ParticleTest, WorldParticlesStayBehindLocalOnesFollowTheEmitter) {
    ParticleSystem& world = MakeEmitter();
    world.main.simulationSpace = ParticleSimulationSpace::WORLD;
    ParticleSystem& local = MakeEmitter();
    for (ParticleSystem* ps : {&world, &local}) {
        ps->shape.shapeType = ParticleShapeType::NONE;
        ps->main.startSpeed = MinMaxFloat::Constant(0.0f);
        ps->Emit(1);
        // Moved after the emission, with no speed and no shape, so the two emitters can differ
        // only through their simulation space.
        ps->transform().SetPosition(Vector3(5, 0, 0));
    }
    Run(0.1f);
    EXPECT_EQ(world.WorldPosition(world.Particles()[0]), Vector3(0.0f));
    EXPECT_EQ(local.WorldPosition(local.Particles()[0]), Vector3(5, 0, 0));
}

TEST_F(ParticleTest, ParticlesMoveWithSpeedAndGravity) {
    ParticleSystem& ps = MakeEmitter();
    ps.shape.shapeType = ParticleShapeType::NONE;  // straight up
    ps.main.startSpeed = MinMaxFloat::Constant(2.0f);
    ps.main.gravityModifier = 1.0f;
    ps.Emit(1);
    Run(0.5f);
    // 1.0 - 1.226 is about -0.226. Stepping at 0.02 s lags the exact curve by about 0.05 at this
    // point, which the tolerance of 0.06 covers.
    const float expected = 2.0f * 0.5f - 0.5f * 9.81f * 0.25f;  // semi-implicit steps land close to it
    EXPECT_NEAR(ps.Particles()[0].position.y, expected, 0.06f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    auto positions = [&](uint64_t seed) {
        // Seeds again on each call, before the emitter is made, so a result does not depend on
        // draws made earlier in the test.
        Random::InitState(seed);
        ParticleSystem& ps = MakeEmitter();
        ps.shape.shapeType = ParticleShapeType::CONE;
        ps.main.startSpeed = MinMaxFloat::Range(1.0f, 3.0f);
        ps.Emit(10);
        Run(0.2f);
        std::vector<Vector3> out;
        for (const Particle& p : ps.Particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleTest, UnscaledSystemsMoveWhileTheGameIsPaused) {
    ParticleSystem& game = MakeEmitter();
    ParticleSystem& screen = MakeEmitter();
    screen.main.useUnscaledTime = true;
    game.Emit(1);
    screen.Emit(1);
    Time::SetTimeScale(0.0f);
    // Two seconds are twice the lifetime: the unscaled particle dies, while the scaled one does
    // not age at all.
    Run(2.0f);
    EXPECT_EQ(game.ParticleCount(), 1);
    EXPECT_EQ(screen.ParticleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeStartsAndDeactivationClears) {
    GameObject& o = runtime.ActiveScene().CreateGameObject("Fireworks");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps.IsPlaying());
    Run(0.5f);
    ASSERT_GT(ps.ParticleCount(), 0);
    o.SetActive(false);
    // Checked without a frame in between, so the particles must go at the moment of deactivation.
    EXPECT_EQ(ps.ParticleCount(), 0);
    o.SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
}

}  // namespace
}  // namespace engine
