// The month calendar of the common controls, read and set by year, month and day.
#include "platform/win32/win32_calendar.h"
#include "platform/win32/win32_window.h"

#include <gtest/gtest.h>

using namespace platform::win32;

namespace {

const platform::WindowDesign testWindow{"Test", 6000, 6000,  platform::WindowBorder::FixedSingle,
                                        true,   true, false, std::nullopt};

struct Date {
    int year;
    int month;
    int day;
    bool operator==(const Date&) const = default;
};

} // namespace

TEST(Win32Calendar, SetsAndReadsTheDateAndShortensADayPastTheMonthsEnd) {
    Win32Window window(testWindow, 15.0);
    auto& calendar = dynamic_cast<Win32Calendar&>(window.addCalendar({{0, 420, 5715, 4395}}));
    struct Case {
        const char* name;
        Date start;
        Date set; // year, month and day set in this order
        Date expected;
    };
    const Case cases[] = {
        {"an ordinary date", {2020, 1, 1}, {2006, 7, 14}, {2006, 7, 14}},
        {"the 31st of a month of 30 days", {2020, 1, 1}, {2021, 4, 31}, {2021, 4, 30}},
        {"29 February in a leap year", {2020, 1, 1}, {2024, 2, 29}, {2024, 2, 29}},
        {"30 February", {2020, 1, 1}, {2023, 2, 30}, {2023, 2, 28}},
        // The day already shortened stays so: the month is set before the day.
        {"from 31 January to February", {2023, 1, 31}, {2023, 2, 31}, {2023, 2, 28}},
        {"the last day there is", {2020, 1, 1}, {9999, 12, 31}, {9999, 12, 31}},
    };
    for (const Case& c : cases) {
        calendar.setYear(static_cast<std::int16_t>(c.start.year));
        calendar.setMonth(static_cast<std::int16_t>(c.start.month));
        calendar.setDay(static_cast<std::int16_t>(c.start.day));
        calendar.setYear(static_cast<std::int16_t>(c.set.year));
        calendar.setMonth(static_cast<std::int16_t>(c.set.month));
        calendar.setDay(static_cast<std::int16_t>(c.set.day));
        EXPECT_EQ((Date{calendar.year(), calendar.month(), calendar.day()}), c.expected) << c.name;
    }
}

TEST(Win32Calendar, ImpossibleValuesLeaveTheDateAndEarlyYearsShowTheFirstItKnows) {
    Win32Window window(testWindow, 15.0);
    auto& calendar = dynamic_cast<Win32Calendar&>(window.addCalendar({{0, 420, 5715, 4395}}));
    calendar.setYear(2006);
    calendar.setMonth(7);
    calendar.setDay(14);
    calendar.setMonth(13);
    calendar.setMonth(0);
    calendar.setDay(0);
    calendar.setYear(-5);
    EXPECT_EQ((Date{calendar.year(), calendar.month(), calendar.day()}), (Date{2006, 7, 14}));
    calendar.setYear(1500);
    EXPECT_EQ((Date{calendar.year(), calendar.month(), calendar.day()}),
              (Date{Win32Calendar::firstYear, 7, 14}));
}
