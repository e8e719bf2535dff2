#include "core/date_time.h"

namespace core {

namespace {

namespace chr = std::chrono;

constexpr chr::sys_days zeroDay = chr::sys_days{chr::year{1899} / chr::December / 30};

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && (value < 0) != (divisor < 0)) {
        --quotient;
    }
    return quotient;
}

} // namespace

DateTime DateTime::fromDate(chr::year_month_day date) {
    const auto days = (chr::sys_days{date} - zeroDay).count();
    return fromSeconds(static_cast<std::int64_t>(days) * secondsPerDay);
}

std::optional<DateTime> DateTime::fromParts(int yearValue, int monthValue, int dayValue,
                                            int hourValue, int minuteValue, int secondValue) {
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
    return fromDate(date).addSeconds(hourValue * 3600 + minuteValue * 60 + secondValue);
}

std::int64_t DateTime::dayNumber() const {
    return floorDiv(m_seconds, secondsPerDay);
}

int DateTime::secondOfDay() const {
    return static_cast<int>(m_seconds - dayNumber() * secondsPerDay);
}

chr::year_month_day DateTime::date() const {
    // Dates far outside the calendar range would overflow chrono's 32-bit day count; every
    // value the program builds lies within a few days of the years 100 to 9999.
    return chr::year_month_day{zeroDay + chr::days{static_cast<chr::days::rep>(dayNumber())}};
}

chr::weekday DateTime::weekday() const {
    return chr::weekday{zeroDay + chr::days{static_cast<chr::days::rep>(dayNumber())}};
}

int DateTime::year() const {
    return static_cast<int>(date().year());
}
int DateTime::month() const {
    return static_cast<int>(static_cast<unsigned>(date().month()));
}
int DateTime::day() const {
    return static_cast<int>(static_cast<unsigned>(date().day()));
}

bool DateTime::isInRange() const {
    static const DateTime first = fromDate(chr::year{firstYear} / chr::January / 1);
    static const DateTime last =
        fromDate(chr::year{lastYear} / chr::December / 31).addSeconds(secondsPerDay - 1);
    return first <= *this && *this <= last;
}

std::optional<chr::year_month_day> calendarSelection(int yearValue, int monthValue, int dayValue) {
    if (yearValue < DateTime::firstYear || yearValue > DateTime::lastYear || monthValue < 1 ||
        monthValue > 12 || dayValue < 1) {
        return std::nullopt;
    }
    const chr::year_month_day_last last{
        chr::year{yearValue}, chr::month_day_last{chr::month{static_cast<unsigned>(monthValue)}}};
    const chr::day day{static_cast<unsigned>(dayValue)};
    return chr::year_month_day{last.year(), last.month(), day < last.day() ? day : last.day()};
}

} // namespace core
