#include "platform/qt/qt_timer.h"

namespace platform::qt {

QtTimer::QtTimer(std::function<void()> onTick) {
    m_timer.setSingleShot(true);
    // A precise timer never fires early; a coarse one may, by up to 5 % of its interval, and a
    // tick set for the change of the second would then find the old second still showing.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, std::move(onTick));
}

void QtTimer::start(int milliseconds) {
    m_timer.start(milliseconds);
}

void QtTimer::stop() {
    m_timer.stop();
}

} // namespace platform::qt
