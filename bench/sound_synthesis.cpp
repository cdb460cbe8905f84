#include <benchmark/benchmark.h>

#include "game/services/ManagerAudio.h"
#include "game/services/SoundBank.h"

using game::ManagerAudio;
using game::SoundBank;

namespace {

// The soundtrack is made the first time the speakers play it (the intro's first frame).
void BM_Soundtrack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::MakeMusic(ManagerAudio::MusicType::Soundtrack1));
}
BENCHMARK(BM_Soundtrack)->Unit(benchmark::kMillisecond);

// All twelve effects, as if each were played once.
void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < static_cast<int>(ManagerAudio::SoundEffectTypes::TOTAL); ++i)
            benchmark::DoNotOptimize(SoundBank::MakeEffect(static_cast<ManagerAudio::SoundEffectTypes>(i)));
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

}  // namespace
