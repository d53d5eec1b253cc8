// Where the engine hum's energy lies, at the speeds the car drives: the share below 100 Hz, below
// 300 Hz (little of which a phone's speaker plays) and between 300 Hz and 3 kHz (what it plays
// well), of the loop as the mixer plays it for a second at the speed's pitch. The time is the
// synthesis of every sound and the second's mix.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/platform/audio/Signal.h"
#include "app/sound/GameSounds.h"
#include "app/sound/SoundCues.h"
#include "platform/audio/Mixer.h"

namespace {

void BM_EngineHumBands(benchmark::State& state) {
  constexpr int kRate = 44100;
  const float speed = static_cast<float>(state.range(0));
  std::vector<float> heard(kRate);
  for (auto _ : state) {
    engine::Mixer mixer(kRate);
    for (engine::SoundClip& clip : app::makeGameSounds(kRate)) mixer.addClip(std::move(clip));
    mixer.setLoop(static_cast<int>(app::GameSound::Engine), 1.0f, app::SoundCues::enginePitch(speed));
    mixer.render(heard.data(), kRate / 10, 1);  // the glide in
    mixer.render(heard.data(), kRate, 1);
    benchmark::DoNotOptimize(heard.data());
  }
  state.counters["below100Hz"] = audiotest::bandShare(heard, kRate, 0.0, 100.0);
  state.counters["below300Hz"] = audiotest::bandShare(heard, kRate, 0.0, 300.0);
  state.counters["band300to3k"] = audiotest::bandShare(heard, kRate, 300.0, 3000.0);
}
BENCHMARK(BM_EngineHumBands)->Arg(40)->Arg(70)->Arg(100)->Arg(140)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
