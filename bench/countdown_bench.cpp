// How long one full rebuild of the three captions takes: the work done once a second.
#include "core/countdown.h"
#include "platform/qt/qt_regional_settings.h"

#include <QLocale>

#include <benchmark/benchmark.h>

namespace {

void rebuildCaptions(benchmark::State& state) {
    const auto settings =
        platform::qt::regionalSettingsFrom(QLocale(QLocale::German, QLocale::Germany));
    const core::Target target{2006, 7, 14, 11, 0, 0};
    auto now = *core::DateTime::fromParts(2003, 10, 11, 10, 55, 51);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::buildCaptions(target, now, settings));
        now = now + std::chrono::seconds{1};
    }
}
BENCHMARK(rebuildCaptions);

} // namespace

BENCHMARK_MAIN();
