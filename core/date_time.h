#pragma once

#include <chrono>
#include <compare>
#include <optional>

namespace core {

// A local calendar date with a time of day, in whole seconds, without a time zone. Every day
// has exactly 86 400 seconds, so differences are plain subtraction.
class DateTime {
public:
    static constexpr int firstYear = 100;
    static constexpr int lastYear = 9999;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::chrono::local_seconds time) : m_time(time) {}

    // A valid calendar date and a clock time (0-23, 0-59, 0-59) within the years 100 to 9999,
    // or nothing.
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0);

    constexpr std::chrono::local_seconds time() const { return m_time; }
    constexpr std::chrono::local_days startOfDay() const {
        return std::chrono::floor<std::chrono::days>(m_time);
    }
    constexpr std::chrono::year_month_day date() const {
        return std::chrono::year_month_day{startOfDay()};
    }
    constexpr std::chrono::weekday weekday() const { return std::chrono::weekday{startOfDay()}; }
    constexpr std::chrono::hh_mm_ss<std::chrono::seconds> timeOfDay() const {
        return std::chrono::hh_mm_ss{m_time - startOfDay()};
    }
    int year() const { return static_cast<int>(date().year()); }
    int month() const { return static_cast<int>(static_cast<unsigned>(date().month())); }
    int day() const { return static_cast<int>(static_cast<unsigned>(date().day())); }
    int hour() const { return static_cast<int>(timeOfDay().hours().count()); }
    int minute() const { return static_cast<int>(timeOfDay().minutes().count()); }
    int second() const { return static_cast<int>(timeOfDay().seconds().count()); }

    // Within the years 100 to 9999.
    bool isInRange() const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;
    friend constexpr DateTime operator+(DateTime value, std::chrono::seconds offset) {
        return DateTime{value.m_time + offset};
    }
    friend constexpr DateTime operator-(DateTime value, std::chrono::seconds offset) {
        return DateTime{value.m_time - offset};
    }
    friend constexpr std::chrono::seconds operator-(DateTime later, DateTime earlier) {
        return later.m_time - earlier.m_time;
    }

private:
    std::chrono::local_seconds m_time{};
};

// The date a month calendar selects when one part of its date is set: the year, month and day
// given, with a day beyond the end of the month shortened to the month's last day (the 31st
// with the month set to February selects the 28th or 29th). Nothing when the year lies outside
// 100 to 9999, the month outside 1 to 12 or the day below 1: the calendar then keeps the date
// it has.
std::optional<std::chrono::year_month_day> calendarSelection(int year, int month, int day);

} // namespace core
