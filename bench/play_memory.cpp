// Peak memory of a ten-minute headless drive with the autopilot: the tutorial, then attempt after
// attempt, each lost one retried from its game-over panel.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "play_session.h"

namespace {

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_TenMinuteDrive(benchmark::State& state) {
  const double atStart = peakMegabytes();
  for (auto _ : state) {
    app::Session& session = bench::normalPlaySession();  // the drive starts with the tutorial
    const auto frames = static_cast<std::int64_t>(10 * 60 / session.options().step);
    while (session.world().time().frameCount < frames) session.step();
  }
  state.counters["peak MB"] = peakMegabytes();
  state.counters["peak MB before the drive"] = atStart;
}
BENCHMARK(BM_TenMinuteDrive)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
