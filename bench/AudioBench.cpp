// BM_AudioMix/N: one 1024-frame block of N voices playing at once (what one device callback
// does), with the allocations per block counted: the mixer must make none.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/audio/AudioMixer.h"

namespace {

void BM_AudioMix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    constexpr int kBlock = 1024;
    engine::AudioMixer mixer;
    // Clips long enough never to end while measured: restarted when they do.
    std::vector<float> samples(48000 * 2 * 4);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 200) / 400.0f - 0.25f;
    const auto clip = engine::AudioClip::FromSamples("bench", std::move(samples));
    auto startAll = [&] {
        for (int i = 0; i < voices; ++i) mixer.Start(clip, 0.5f, static_cast<uint64_t>(i + 1));
    };
    startAll();
    std::vector<float> out(kBlock * 2);
    uint64_t allocations = 0;
    int64_t blocks = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        mixer.Mix(out.data(), kBlock);
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(out.data());
        if (++blocks % 180 == 0) {
            state.PauseTiming();
            mixer.Collect();
            startAll();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/block"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(blocks));
    state.counters["voices"] = mixer.PlayingVoices();
}
BENCHMARK(BM_AudioMix)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
