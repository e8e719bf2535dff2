#include "platform/qt/qt_beeper.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_translations.h"
#include "settings/program_folder.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <cstdlib>

namespace {

// Qt looks for plugins in its own folder and in the program's. A copy unpacked into a folder
// that others may write to must not load what they put beside it: plugins come from the
// system and from the folders the user names in QT_PLUGIN_PATH alone. Qt adds the program's
// folder as the QApplication is made and loads the platform plugin right then, before main()
// could take the folder out again. But as it adds it, it also takes out each folder that was
// taken out of the list it had before. So the program's folder is put into that first list,
// through QT_PLUGIN_PATH for a moment, and taken out of it at once.
void loadNoPluginsFromBesideTheProgram(const std::optional<std::string>& programDirectory) {
    const QString folder =
        programDirectory
            ? QDir(QFile::decodeName(QByteArray::fromStdString(*programDirectory))).canonicalPath()
            : QString();
    // Qt adds only a folder that exists.
    if (folder.isEmpty()) {
        return;
    }
    const bool named = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray ownPaths = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH",
            QFile::encodeName(folder) + QDir::listSeparator().toLatin1() + ownPaths);
    QStringList paths = QCoreApplication::libraryPaths();
    if (named) {
        qputenv("QT_PLUGIN_PATH", ownPaths);
    } else {
        qunsetenv("QT_PLUGIN_PATH");
    }
    paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
}

} // namespace

int main(int argc, char* argv[]) {
    // The window wakes every second for months on end. Qt's own event dispatcher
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
    const auto programDirectory = settings::programDirectory();
    loadNoPluginsFromBesideTheProgram(programDirectory);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Harrwerk"));
    QApplication::setApplicationVersion(QStringLiteral(HARRWERK_VERSION));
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
        {programDirectory, settings::directorySeparator,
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
