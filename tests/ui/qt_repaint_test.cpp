// The main window as it lands in its pixels, at the screen scale this test runs under
// (QT_SCALE_FACTOR, set per run in CMake): after counting down, it shows what a window that
// starts at that moment shows.
#include "window_fixture.h"

#include "platform/qt/qt_control.h"

#include <QImage>
#include <QScreen>
#include <QWidget>

namespace {

// What the window shows on the screen, with whatever earlier repaints left there.
QImage onScreen(platform::Control& control) {
    QWidget* window = dynamic_cast<platform::qt::WidgetControl&>(control).widget()->window();
    return window->screen()->grabWindow(window->winId()).toImage();
}

} // namespace

TEST_F(UiTest, ACountdownThatRanOnShowsWhatAFreshStartShows) {
    // Each target lies so far ahead of 00:00:05 that the next second changes the number of
    // days by a digit or its sign: the lines change their width, and a descender ("g" in
    // "Tage") reaches below its line's band at some scales.
    const char* const targets[] = {"#2027-04-10#", "#2027-01-10#", "#2029-09-26#", "#2026-12-31#"};
    for (const char* target : targets) {
        folder.write("Harrwerk.INI", std::string(target) + "\r\n#00:00:05#\r\n");
        clock.set(2026, 12, 31, 0, 0, 5);
        start();
        form->Timer1_Timer();
        settle();
        clock.set(2026, 12, 31, 0, 0, 6);
        form->Timer1_Timer();
        settle();
        const QImage running = onScreen(form->lblNochZeit());
        const std::string countdown = form->lblNochZeit().caption();

        form.reset();
        settle();
        start();
        form->Timer1_Timer();
        settle();
        ASSERT_EQ(form->lblNochZeit().caption(), countdown);
        EXPECT_EQ(running, onScreen(form->lblNochZeit())) << target << ": " << countdown;
        form.reset();
        settle();
    }
}
