/*
 * Holds the date arithmetic to fixed calendar facts at its edges: leap days, the ends of the years
 * 100 to 9999, and times before midnight. Expected values in the later tests are built with
 * fromParts, so those tests mean little while the first ones fail. Impossible input is treated in
 * three ways that must stay apart: fromParts refuses it, calendarSelection shortens a day that is
 * too large, and composeTarget carries excess time into the date.
 */
#include "core/date_time.h"
#include "core/target.h"

#include <gtest/gtest.h>

#include <limits>

using core::DateTime;
using namespace std::chrono;

TEST(DateTime, PartsReadBackFromTheValue) {
    const DateTime value = *DateTime::fromParts(2006, 7, 14, 11, 5, 9);
    EXPECT_EQ(value.date(), 2006y / July / 14);
    EXPECT_EQ(value.weekday(), Friday);
    EXPECT_EQ(value.hour(), 11);
    EXPECT_EQ(value.minute(), 5);
    EXPECT_EQ(value.second(), 9);
    EXPECT_EQ(value.startOfDay(), local_days{2006y / July / 14});
}

TEST(DateTime, EveryDayOfTheRangeReadsBackAndWeekdaysFollowEachOther) {
    // The starting weekday comes from DateTime itself, so the walk proves only that weekdays
    // follow each other; a constant shift would be caught by the Friday in the test above.
    auto expectedWeekday = DateTime::fromParts(100, 1, 1)->weekday();
    for (local_days day = local_days{year{100} / 1 / 1}; day <= local_days{year{9999} / 12 / 31};
         day += days{1}) {
        const year_month_day date{day};
        // The last second shows which way the day is rounded. For 1969-12-31 the value is -1 s
        // from the epoch: rounding down keeps that day, truncating toward zero would give
        // 1970-01-01.
        const DateTime value{day + 86'399s};
        ASSERT_EQ(value.date(), date);
        ASSERT_EQ(value.weekday(), expectedWeekday);
        ASSERT_EQ(value.timeOfDay().to_duration(), 86'399s);
        ASSERT_TRUE(value.isInRange());
        expectedWeekday = expectedWeekday + days{1};
    }
}

TEST(DateTime, TheRangeEndsAtTheFirstAndLastSecondOfItsYears) {
    const local_days first{year{100} / 1 / 1};
    const local_days afterLast{year{10000} / 1 / 1};
    EXPECT_TRUE(DateTime{first}.isInRange());
    EXPECT_FALSE(DateTime{first - 1s}.isInRange());
    EXPECT_TRUE(DateTime{afterLast - 1s}.isInRange());
    EXPECT_FALSE(DateTime{afterLast}.isInRange());
    // Far outside, where a calendar date would no longer be exact.
    EXPECT_FALSE(
        DateTime{local_seconds{seconds{std::numeric_limits<std::int64_t>::max()}}}.isInRange());
}

TEST(DateTime, TimeBeforeMidnightOfADayCountsDownwardFromIt) {
    // Six hours before 1900-01-01: the day rounds down, the time of day stays positive.
    const DateTime value{local_days{1900y / January / 1} - 6h};
    // The value lies 25,567.25 days before 1970: truncating to -25,567 would name 1900-01-01 and
    // leave -6 hours, while rounding down to -25,568 leaves 18.
    EXPECT_EQ(value.startOfDay(), local_days{1899y / December / 31});
    EXPECT_EQ(value.hour(), 18);
}

TEST(DateTime, FromPartsRefusesWhatIsNoDateOrTime) {
    struct Case {
        int year, month, day, hour, minute, second;
        bool valid;
    };
    // Nothing is carried or shortened here: 24:00:00 is refused rather than read as the next
    // midnight, and second 60 is refused, so a leap second cannot be expressed.
    const Case cases[] = {
        {2004, 2, 29, 0, 0, 0, true},     {2003, 2, 29, 0, 0, 0, false},
        {1900, 2, 29, 0, 0, 0, false},    {2000, 2, 29, 0, 0, 0, true},
        {100, 1, 1, 0, 0, 0, true},       {99, 12, 31, 23, 59, 59, false},
        {9999, 12, 31, 23, 59, 59, true}, {10000, 1, 1, 0, 0, 0, false},
        {2006, 13, 1, 0, 0, 0, false},    {2006, 0, 1, 0, 0, 0, false},
        {2006, 4, 31, 0, 0, 0, false},    {2006, 7, 14, 24, 0, 0, false},
        {2006, 7, 14, 23, 60, 0, false},  {2006, 7, 14, 23, 59, 60, false},
        {2006, 7, 14, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            DateTime::fromParts(c.year, c.month, c.day, c.hour, c.minute, c.second).has_value(),
            c.valid)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
    }
}

TEST(DateTime, AddingDaysKeepsTheClockTimeAndDifferencesAreSeconds) {
    const DateTime target = *DateTime::fromParts(2006, 7, 14, 11);
    EXPECT_EQ(target - days{999}, *DateTime::fromParts(2003, 10, 19, 11));
    EXPECT_EQ(target - days{99}, *DateTime::fromParts(2006, 4, 6, 11));
    // From 2004-03-01 to 2006-07-14 are 730 + 135 = 865 days, and from 08:30:15 to 11:00:00 are 2
    // h 29 min 45 s = 8985 s.
    EXPECT_EQ(target - *DateTime::fromParts(2004, 3, 1, 8, 30, 15), days{865} + 8985s);
    EXPECT_EQ(*DateTime::fromParts(2004, 3, 1, 8, 30, 15) - target, -(days{865} + 8985s));
}

TEST(CalendarSelection, ADayBeyondTheMonthIsShortenedToItsLastDay) {
    struct Case {
        int year, month, day;
        std::optional<year_month_day> selected;
    };
    // Only a day that is too large is adjusted; a day below 1, a month outside 1 to 12 or a year
    // outside the range selects nothing.
    const Case cases[] = {
        {2006, 7, 14, 2006y / July / 14},
        {2006, 1, 31, 2006y / January / 31},
        {2006, 4, 31, 2006y / April / 30},
        {2006, 2, 31, 2006y / February / 28},
        {2004, 2, 30, 2004y / February / 29},
        {2000, 2, 31, 2000y / February / 29}, // every 400 years a leap year
        {1900, 2, 29, 1900y / February / 28}, // every 100 years not
        {2006, 12, 32767, 2006y / December / 31},
        {2006, 7, 256, 2006y / July / 31}, // more than a byte
        {2006, 7, 1, 2006y / July / 1},
        {100, 1, 1, 100y / January / 1},
        {9999, 12, 31, 9999y / December / 31},
        {2006, 7, 0, std::nullopt},
        {2006, 7, -5, std::nullopt},
        {2006, 0, 14, std::nullopt},
        {2006, 13, 14, std::nullopt},
        {99, 12, 31, std::nullopt},
        {10000, 1, 1, std::nullopt},
        {-32768, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::calendarSelection(c.year, c.month, c.day), c.selected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(Target, TimeFieldsCarryAsADuration) {
    struct Case {
        core::Target target;
        int year, month, day, hour, minute, second;
    };
    // In the last row 255 h is 10 days 15 h, 255 min is 4 h 15 min and 255 s is 4 min 15 s: 10
    // days 19:19:15 after 28 February of a leap year is 9 March.
    const Case cases[] = {
        {{2006, 7, 14, 11, 0, 0}, 2006, 7, 14, 11, 0, 0},
        {{2006, 7, 14, 25, 0, 0}, 2006, 7, 15, 1, 0, 0},
        {{2006, 7, 14, 0, 75, 0}, 2006, 7, 14, 1, 15, 0},
        {{2006, 12, 31, 23, 59, 99}, 2007, 1, 1, 0, 0, 39},
        {{2004, 2, 28, 255, 255, 255}, 2004, 3, 9, 19, 19, 15},
    };
    for (const Case& c : cases) {
        const auto instant = core::composeTarget(c.target);
        ASSERT_TRUE(instant);
        EXPECT_EQ(*instant,
                  *DateTime::fromParts(c.year, c.month, c.day, c.hour, c.minute, c.second));
    }
}

TEST(Target, FieldsThatMakeNoValidTargetComposeToNothing) {
    // Unlike calendarSelection, composeTarget does not shorten 30 February. The year 70000 cut to
    // 16 bits would be 4464, which is in range, so it has to be refused before any narrowing.
    const core::Target cases[] = {
        {2006, 2, 30, 0, 0, 0},    // no such day
        {70000, 7, 14, 0, 0, 0},   // does not fit 16 bits
        {2006, 65543, 1, 0, 0, 0}, // would wrap to month 7 if cut to 16 bits
        {9999, 12, 31, 24, 0, 0},  // carries past the last year
        {0, 0, 0, 0, 0, 0},        // the state before loading
    };
    for (const core::Target& target : cases) {
        EXPECT_FALSE(core::composeTarget(target)) << target.year << "-" << target.month;
    }
}
