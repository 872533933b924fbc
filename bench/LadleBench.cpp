// The ladle's steering tick: pointer delta, desired velocity, smoothing, turn and friction, on the
// built ladle; it must not allocate (counted per tick) and stays far under 2 µs.
#include <benchmark/benchmark.h>

#include <climits>

#include "AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameController.h"
#include "ladle/LadleBuilder.h"

namespace {

void BM_LadleTick(benchmark::State& state) {
    engine::Screen::SetSize(540, 960);
    engine::Runtime runtime;
    engine::PhysicsWorld world(runtime);
    engine::ParticleSimulation particles(runtime);
    engine::Input input;
    runtime.AddSystem(input, INT_MIN);
    auto& game =
        runtime.ActiveScene().CreateGameObject("Game").AddComponent<pellimo::GameController>();
    pellimo::LadleSetup setup;
    setup.gameController = &game;
    pellimo::Ladle& ladle = pellimo::BuildLadle(runtime.ActiveScene(), std::move(setup));
    input.Push(engine::PointerEvent{engine::PointerPhase::DOWN, {270.0f, 700.0f}});
    for (int i = 0; i < 3; ++i) runtime.Frame(0.02);
    // Two finger positions to alternate between: a zig-zag drag that steers and turns every tick.
    engine::InputQueue left, right;
    left.Push(engine::PointerEvent{engine::PointerPhase::MOVE, {250.0f, 690.0f}});
    right.Push(engine::PointerEvent{engine::PointerPhase::MOVE, {290.0f, 670.0f}});
    bool flip = false;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        input.Apply(flip ? left : right);
        flip = !flip;
        ladle.FixedUpdate();
        benchmark::DoNotOptimize(ladle.DesiredVelocity());
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_tick"] = benchmark::Counter(static_cast<double>(allocations) /
                                                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LadleTick)->Unit(benchmark::kNanosecond);

}  // namespace
