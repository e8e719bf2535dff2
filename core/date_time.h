#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

namespace core {

// A local calendar date with a time of day, in whole seconds, without a time zone.
// It counts seconds from 1899-12-30 00:00:00, the zero date of the file format, so that
// every day has exactly 86 400 seconds and differences are plain subtraction.
class DateTime {
public:
    static constexpr std::int64_t secondsPerDay = 86'400;
    static constexpr int firstYear = 100;
    static constexpr int lastYear = 9999;

    constexpr DateTime() = default;

    static constexpr DateTime fromSeconds(std::int64_t secondsSinceZero) {
        DateTime value;
        value.m_seconds = secondsSinceZero;
        return value;
    }

    // Midnight of the given date; the date must be ok().
    static DateTime fromDate(std::chrono::year_month_day date);

    // A valid calendar date and a clock time (0-23, 0-59, 0-59) within the years 100 to 9999,
    // or nothing.
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0);

    static DateTime zeroDate() { return DateTime{}; }

    constexpr std::int64_t secondsSinceZero() const { return m_seconds; }

    std::chrono::year_month_day date() const;
    std::chrono::weekday weekday() const;
    int year() const;
    int month() const;
    int day() const;

    std::int64_t dayNumber() const; // whole days since the zero date, rounded down
    int secondOfDay() const;        // [0, 86399]
    int hour() const { return secondOfDay() / 3600; }
    int minute() const { return secondOfDay() / 60 % 60; }
    int second() const { return secondOfDay() % 60; }

    DateTime startOfDay() const { return fromSeconds(dayNumber() * secondsPerDay); }
    DateTime addDays(std::int64_t days) const {
        return fromSeconds(m_seconds + days * secondsPerDay);
    }
    DateTime addSeconds(std::int64_t seconds) const { return fromSeconds(m_seconds + seconds); }

    bool isInRange() const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;
    friend constexpr std::int64_t operator-(DateTime later, DateTime earlier) {
        return later.m_seconds - earlier.m_seconds;
    }

private:
    std::int64_t m_seconds{0};
};

// The date a month calendar selects when one part of its date is set: the year, month and day
// given, with a day beyond the end of the month shortened to the month's last day (the 31st
// with the month set to February selects the 28th or 29th). Nothing when the year lies outside
// 100 to 9999, the month outside 1 to 12 or the day below 1: the calendar then keeps the date
// it has.
std::optional<std::chrono::year_month_day> calendarSelection(int year, int month, int day);

} // namespace core
