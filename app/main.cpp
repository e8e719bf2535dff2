#include "platform/qt/qt_beeper.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_translations.h"
#include "settings/program_folder.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QLocale>

#include <cstdlib>

int main(int argc, char* argv[]) {
    // The window wakes ten times a second for months on end. Qt's own event dispatcher
    // handles such a wake-up with less work than the GLib one; a user can still choose GLib.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    // Each second a few digits change. Through shared memory, each such repaint would wait
    // for the X server to finish with the last one: a round trip, and a second thread woken
    // for its answer. Sent along with the request, the few hundred bytes cost neither.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Harrwerk"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    // Under Wayland the desktop finds the program's entry, and with it its name and icon, by
    // this name; under X11 by the window class, "Harrwerk" after the application name.
    QApplication::setDesktopFileName(QStringLiteral("de.korvendahl.harrwerk"));
    // The program ends when the main window is unloaded, not when the last window closes:
    // the main window is hidden while the settings dialog is open.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own buttons and menus speak the user's language, as the system's own would.
    const platform::qt::QtTranslations translations(QLocale::system());

    platform::qt::QtToolkit toolkit;
    platform::qt::QtClock clock;
    platform::qt::QtMessageBox messageBox;
    platform::qt::QtBeeper beeper;
    const platform::Services services{
        toolkit,
        clock,
        messageBox,
        beeper,
        {settings::programDirectory(), settings::directorySeparator,
         settings::userDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))}};

    int status = 0;
    {
        ui::frmHarrwerk window(services);
        window.Load();
        window.Show();
        status = QApplication::exec();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
