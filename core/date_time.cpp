#include "core/date_time.h"

#include <algorithm>

namespace core {

namespace chr = std::chrono;

std::optional<DateTime> DateTime::fromParts(int yearValue, int monthValue, int dayValue,
                                            int hourValue, int minuteValue, int secondValue) {
    // The calendar types keep a day and a month in a byte: range first, then ok().
    if (yearValue < firstYear || yearValue > lastYear || monthValue < 1 || monthValue > 12 ||
        dayValue < 1 || dayValue > 31) {
        return std::nullopt;
    }
    const chr::year_month_day date{chr::year{yearValue},
                                   chr::month{static_cast<unsigned>(monthValue)},
                                   chr::day{static_cast<unsigned>(dayValue)}};
    if (!date.ok() || hourValue < 0 || hourValue > 23 || minuteValue < 0 || minuteValue > 59 ||
        secondValue < 0 || secondValue > 59) {
        return std::nullopt;
    }
    return DateTime{chr::local_days{date} + chr::hours{hourValue} + chr::minutes{minuteValue} +
                    chr::seconds{secondValue}};
}

bool DateTime::isInRange() const {
    constexpr chr::local_days first{chr::year{firstYear} / chr::January / 1};
    constexpr chr::local_days afterLast{chr::year{lastYear + 1} / chr::January / 1};
    return first <= m_time && m_time < afterLast;
}

std::optional<chr::year_month_day> calendarSelection(int yearValue, int monthValue, int dayValue) {
    if (yearValue < DateTime::firstYear || yearValue > DateTime::lastYear || monthValue < 1 ||
        monthValue > 12 || dayValue < 1) {
        return std::nullopt;
    }
    const chr::year_month_day_last last{
        chr::year{yearValue}, chr::month_day_last{chr::month{static_cast<unsigned>(monthValue)}}};
    // Compared as a whole number: a day above 255 does not fit the calendar's own type.
    const auto lastDay = static_cast<int>(static_cast<unsigned>(last.day()));
    return chr::year_month_day{last.year(), last.month(),
                               chr::day{static_cast<unsigned>(std::min(dayValue, lastDay))}};
}

} // namespace core
