/*
 * Splits the epoch's milliseconds into second and remainder, and converts the second to local time
 * through a one-entry cache.
 */
#include "platform/qt/qt_clock.h"

#include <QDateTime>

namespace platform::qt {

core::ClockReading QtClock::read() {
    const qint64 epochMillisecond = QDateTime::currentMSecsSinceEpoch();
    // Rounded down, also before 1970, so that the milliseconds are those passed in the second.
    qint64 epochSecond = epochMillisecond / 1000;
    // Division truncates towards zero: -1500 gives second -1 and remainder -500, so the second
    // becomes -2 and the milliseconds 500.
    if (epochMillisecond % 1000 < 0) {
        --epochSecond;
    }
    const int millisecond = static_cast<int>(epochMillisecond - epochSecond * 1000);
    if (epochSecond != m_lastEpochSecond) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(epochSecond, Qt::LocalTime);
        const QDate date = local.date();
        const QTime time = local.time();
        const auto reading = core::DateTime::fromParts(date.year(), date.month(), date.day(),
                                                       time.hour(), time.minute(), time.second());
        // If the parts are refused, the previous time is returned and the next read tries again.
        if (reading) {
            m_lastTime = *reading;
            m_lastEpochSecond = epochSecond;
        }
    }
    return {m_lastTime, millisecond};
}

} // namespace platform::qt
