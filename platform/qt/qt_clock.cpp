#include "platform/qt/qt_clock.h"

#include <QDateTime>

namespace platform::qt {

core::DateTime QtClock::now() {
    const qint64 epochSecond = QDateTime::currentSecsSinceEpoch();
    if (epochSecond != m_lastEpochSecond) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(epochSecond, Qt::LocalTime);
        const QDate date = local.date();
        const QTime time = local.time();
        const auto reading = core::DateTime::fromParts(date.year(), date.month(), date.day(),
                                                       time.hour(), time.minute(), time.second());
        if (reading) {
            m_lastReading = *reading;
            m_lastEpochSecond = epochSecond;
        }
    }
    return m_lastReading;
}

} // namespace platform::qt
