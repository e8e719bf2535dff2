// The month calendar of the common controls knows no year before 1753.
#include "designs.h"
#include "platform/win32/win32_calendar.h"
#include "platform/win32/win32_window.h"

#include <gtest/gtest.h>

using namespace platform::win32;

TEST(Win32Calendar, EarlyYearsShowTheFirstItKnows) {
    Win32Window window(designs::testWindow, 15.0);
    auto& calendar = dynamic_cast<Win32Calendar&>(window.addCalendar({{0, 420, 5715, 4395}}));
    calendar.setYear(2008);
    calendar.setMonth(2);
    calendar.setDay(29);
    calendar.setYear(1500);
    EXPECT_EQ(calendar.year(), Win32Calendar::firstYear);
    EXPECT_EQ(calendar.month(), 2);
    EXPECT_EQ(calendar.day(), 28) << "1753 has no 29th of February";
}
