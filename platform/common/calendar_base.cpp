#include "platform/common/calendar_base.h"

#include "core/date_time.h"
#include "core/formats.h"

namespace platform::common {

void CalendarBase::selectClamped(int year, int month, int day) {
    if (const auto date = core::calendarSelection(year, month, day)) {
        m_selecting = true;
        select({static_cast<int>(date->year()),
                static_cast<int>(static_cast<unsigned>(date->month())),
                static_cast<int>(static_cast<unsigned>(date->day()))});
        m_selecting = false;
    }
}

void CalendarBase::setYear(std::int16_t year) {
    const CalendarDate date = selected();
    selectClamped(year, date.month, date.day);
}

void CalendarBase::setMonth(std::int16_t month) {
    const CalendarDate date = selected();
    selectClamped(date.year, month, date.day);
}

void CalendarBase::setDay(std::int16_t day) {
    const CalendarDate date = selected();
    selectClamped(date.year, date.month, day);
}

std::string CalendarBase::spokenDate() const {
    const CalendarDate date = selected();
    const auto value = core::DateTime::fromParts(date.year, date.month, date.day);
    return value ? core::format::longDate(*value, m_regionalSettings) : std::string();
}

void CalendarBase::pageTurned(int year, int month) {
    const CalendarDate date = selected();
    if (date.year != year || date.month != month) {
        selectClamped(year, month, date.day);
        dayPicked();
    }
}

} // namespace platform::common
