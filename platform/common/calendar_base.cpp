#include "platform/common/calendar_base.h"

#include "core/date_time.h"

#include <chrono>

namespace platform::common {

void CalendarBase::selectClamped(int year, int month, int day) {
    if (month < 1 || month > 12 || year < core::DateTime::firstYear ||
        year > core::DateTime::lastYear || day < 1) {
        return;
    }
    using namespace std::chrono;
    const auto last = year_month_day_last(std::chrono::year(year),
                                          month_day_last(std::chrono::month(static_cast<unsigned>(month))));
    const auto lastDay = static_cast<int>(static_cast<unsigned>(last.day()));
    select({year, month, day < lastDay ? day : lastDay});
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

void CalendarBase::pageTurned(int year, int month) {
    const CalendarDate date = selected();
    if (date.year != year || date.month != month) {
        selectClamped(year, month, date.day);
    }
}

} // namespace platform::common
