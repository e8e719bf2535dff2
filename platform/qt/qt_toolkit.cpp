#include "platform/qt/qt_toolkit.h"

#include "platform/qt/qt_regional_settings.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>

namespace platform::qt {

QtToolkit::QtToolkit() : m_icon(QStringLiteral(":/harrwerk/harrwerk.png")) {
    // The windows name the fonts they were designed with; these have the same metrics.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

std::unique_ptr<Window> QtToolkit::createWindow(const WindowDesign& design) {
    // Qt lays windows out in device-independent pixels on every screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const Twips twips = m_twipsPerPixelOverride > 0
                            ? Twips(m_twipsPerPixelOverride)
                            : Twips::ofDpi(screen ? screen->logicalDotsPerInchX() : 0);
    return std::make_unique<QtWindow>(design, twips, m_icon);
}

std::unique_ptr<Timer> QtToolkit::createTimer(int intervalMilliseconds,
                                              std::function<void()> onTick) {
    return std::make_unique<QtTimer>(intervalMilliseconds, std::move(onTick));
}

void QtToolkit::defer(std::function<void()> task) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

core::RegionalSettings QtToolkit::regionalSettings() const {
    return regionalSettingsFrom(QLocale::system());
}

void QtToolkit::quit(int status) {
    QCoreApplication::exit(status);
}

} // namespace platform::qt
