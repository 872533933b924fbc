// The engine core's frame cost: objects with an empty Update and routines resuming every frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Runtime.h"

namespace {

// Measures what one Runtime::Frame costs when components do almost nothing, and counts the
// allocations made over the same timed loop. Every object carries an EmptyUpdate and every tenth a
// Ticker as well; a few untimed frames come first, so start-up work stays out of both the time and
// the allocation count.
class EmptyUpdate : public engine::Component {
public:
    // The compiler barrier gives the otherwise empty body an effect the optimiser has to keep.
    void Update() override { benchmark::ClobberMemory(); }
};

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void Start() override { StartRoutine(Run()); }
    // Never returns, so each routine stays active and 10,000 objects report 1,000 in the routines
    // counter.
    engine::Routine Run() {
        for (;;) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
};

void BM_CoreFrame(benchmark::State& state) {
    engine::Runtime runtime;
    const auto objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        engine::GameObject& o = runtime.ActiveScene().CreateGameObject("Object");
        o.AddComponent<EmptyUpdate>();
        if (i % 10 == 0) o.AddComponent<Ticker>();  // 1,000 routines for 10,000 objects
    }
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60.0);  // Starts, first resumes
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) runtime.Frame(1.0 / 60.0);
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["routines"] = static_cast<double>(runtime.Routines().ActiveCount());
}
BENCHMARK(BM_CoreFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
