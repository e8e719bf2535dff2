#include "platform/qt/qt_toolkit.h"

#include "platform/qt/qt_regional_settings.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

namespace platform::qt {

ApplicationEvents::ApplicationEvents() {
    QCoreApplication::instance()->installEventFilter(this);
}

bool ApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees every object's events; the application's own tell what concerns all.
    if (watched != QCoreApplication::instance()) {
        return false;
    }
    if (event->type() == QEvent::LocaleChange && onLocaleChange) {
        onLocaleChange();
    }
    // The system ends the program (the session manager tells it to) and lets it ask no more.
    // Qt would close each window, which would ask; the program ends as after "Ja".
    return event->type() == QEvent::Quit && common::WindowBase::endSessionUnasked();
}

QtToolkit::QtToolkit() : m_icon(QStringLiteral(":/harrwerk/harrwerk.png")) {
    // Logging off asks as every close does, where the session manager lets the program ask;
    // "Nein" keeps the session. Released, the session ends, and so has the program.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &m_events,
                     [](QSessionManager& manager) {
                         if (!manager.allowsInteraction()) {
                             return;
                         }
                         if (common::WindowBase::endSessionOfEveryWindow()) {
                             manager.release();
                         } else {
                             manager.cancel();
                         }
                     });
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

std::unique_ptr<Timer> QtToolkit::createTimer(std::function<void()> onTick) {
    return std::make_unique<QtTimer>(std::move(onTick));
}

void QtToolkit::defer(std::function<void()> task) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

core::RegionalSettings QtToolkit::regionalSettings() const {
    return regionalSettingsFrom(QLocale::system());
}

void QtToolkit::setOnRegionalSettingsChanged(std::function<void()> handler) {
    // Qt reports a change of the system's locale to the application.
    m_events.onLocaleChange = std::move(handler);
}

void QtToolkit::quit(int status) {
    QCoreApplication::exit(status);
}

} // namespace platform::qt
