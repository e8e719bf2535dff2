#include "platform/qt/qt_toolkit.h"

#include "platform/qt/calendar_pool.h"
#include "platform/qt/program_folder.h"
#include "platform/qt/qt_regional_settings.h"
#include "platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>

namespace platform::qt {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer(int intervalMilliseconds, std::function<void()> onTick) : m_onTick(std::move(onTick)) {
        m_timer.setInterval(intervalMilliseconds);
        // Ticks only look at the clock; a coarse timer lets the system bundle wake-ups.
        m_timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_onTick(); });
    }
    void setEnabled(bool enabled) override {
        if (enabled) {
            m_timer.start();
        } else {
            m_timer.stop();
        }
    }

private:
    std::function<void()> m_onTick;
    QTimer m_timer;
};

} // namespace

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
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dotsPerInch = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dotsPerInch > 0 ? dotsPerInch : 96.0);
}

core::RegionalSettings QtToolkit::regionalSettings() const {
    return regionalSettingsFrom(QLocale::system());
}

std::optional<std::string> QtToolkit::programDirectory() const {
    return programFolder();
}

char QtToolkit::directorySeparator() const {
    return QDir::separator().toLatin1();
}

void QtToolkit::quit(int status) {
    QCoreApplication::exit(status);
}

} // namespace platform::qt
