// Opens and cancels the settings dialog again and again on Qt's offscreen platform, as a user
// who keeps the program for months would, and reports how resident memory grows:
//   dialog_cycles [CYCLES]   (1000 by default, after 50 that settle caches)
// With QT_QPA_PLATFORM set it runs on that platform instead: xcb under Xvfb with an
// accessibility bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 measures it with the bridge to
// screen readers at work (bench/README.md). dialog_cycles_atspi.sh opens the real program's
// dialog through the accessibility interface instead, with an AT-SPI client attached.
#include "fakes.h"
#include "process_memory.h"

#include "platform/qt/qt_toolkit.h"
#include "settings/program_folder.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

using bench::residentKilobytes;

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    platform::qt::QtToolkit toolkit;
    FakeServices fakes(toolkit, {settings::programDirectory(), settings::directorySeparator});
    FakeClock& clock = fakes.clock;
    clock.current = *core::DateTime::fromParts(2026, 12, 15, 12, 0, 0);

    ui::frmHarrwerk window(fakes.services);
    window.Load();
    window.Show();
    const auto openAndCancel = [&window] {
        window.cmdSet().click();
        QApplication::processEvents(); // the dialog is shown and painted
        window.settingsDialog()->cmdBreak().click();
        QApplication::processEvents(); // the closed dialog goes
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (int cycle = 0; cycle < 50; ++cycle) {
        openAndCancel();
    }
    const long before = residentKilobytes();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        openAndCancel();
    }
    const long after = residentKilobytes();
    std::printf("dialog opened and cancelled %d times after 50 on %s%s: resident memory %ld kB "
                "before, %ld kB after, growth %ld kB (%.2f kB a cycle)\n",
                cycles, qPrintable(QGuiApplication::platformName()),
                QAccessible::isActive() ? ", assistive tools' bridge active" : "", before, after,
                after - before, static_cast<double>(after - before) / cycles);
    return 0;
}
