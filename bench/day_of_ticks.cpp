// Drives the real main window through 24 simulated hours of ticks, one as each second begins,
// on Qt's offscreen platform and reports how much resident memory grew meanwhile.
#include "fakes.h"
#include "process_memory.h"

#include "platform/qt/qt_toolkit.h"
#include "settings/program_folder.h"
#include "ui/main_window.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

using bench::residentKilobytes;

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::qt::QtToolkit toolkit;
    FakeServices fakes(toolkit, {settings::programDirectory(), settings::directorySeparator});
    FakeClock& clock = fakes.clock;

    const core::DateTime begin = *core::DateTime::fromParts(2026, 12, 15, 12, 0, 0);
    clock.current = begin;
    ui::frmHarrwerk window(fakes.services);
    window.Load();
    window.setTarget({2026, 12, 24, 18, 0, 0});
    window.Show();

    const auto runSeconds = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t second = from; second < to; ++second) {
            clock.current = begin + std::chrono::seconds{second};
            window.Timer1_Timer();
            if (second % 60 == 0) {
                QApplication::processEvents(); // lets paint events come and go as they would
            }
        }
    };
    // The first simulated hour settles caches (fonts, glyphs); growth counts from there.
    runSeconds(0, 3600);
    const long before = residentKilobytes();
    const auto started = std::chrono::steady_clock::now();
    runSeconds(3600, 86'400 + 3600);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long after = residentKilobytes();
    std::printf("ticks and rebuilds: %d, wall time: %.1f s\n", 86'400, seconds);
    std::printf("resident memory: %ld kB before, %ld kB after, growth %ld kB\n", before, after,
                after - before);
    std::printf("last caption: %s\n", window.lblZeit().caption().c_str());
    return 0;
}
