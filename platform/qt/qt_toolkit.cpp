#include "platform/qt/qt_toolkit.h"

#include "platform/qt/qt_calendar.h"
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

QtToolkit::QtToolkit()
    : m_icon(QStringLiteral(":/harrwerk/harrwerk.png")),
      m_calendars(std::make_shared<CalendarPool>()) {
    // The windows name the fonts they were designed with; these have the same metrics.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

std::unique_ptr<Window> QtToolkit::createWindow(const WindowDesign& design) {
    return std::make_unique<QtWindow>(design, Twips(twipsPerPixelX()), m_icon, m_calendars);
}

std::unique_ptr<Timer> QtToolkit::createTimer(int intervalMilliseconds,
                                              std::function<void()> onTick) {
    return std::make_unique<QtTimer>(intervalMilliseconds, std::move(onTick));
}

void QtToolkit::defer(std::function<void()> task) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

double QtToolkit::twipsPerPixelX() const {
    if (m_twipsPerPixelOverride > 0) {
        return m_twipsPerPixelOverride;
    }
    // Qt lays windows out in device-independent pixels on every screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return Twips::ofDpi(screen ? screen->logicalDotsPerInchX() : 0).perPixel();
}

core::RegionalSettings QtToolkit::regionalSettings() const {
    return regionalSettingsFrom(QLocale::system());
}

void QtToolkit::quit(int status) {
    QCoreApplication::exit(status);
}

} // namespace platform::qt
