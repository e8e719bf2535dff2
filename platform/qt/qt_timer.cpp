#include "platform/qt/qt_timer.h"

namespace platform::qt {

QtTimer::QtTimer(int intervalMilliseconds, std::function<void()> onTick) {
    m_timer.setInterval(intervalMilliseconds);
    // Ticks only look at the clock; a coarse timer lets the system bundle wake-ups.
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, std::move(onTick));
}

void QtTimer::setEnabled(bool enabled) {
    if (enabled) {
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

} // namespace platform::qt
