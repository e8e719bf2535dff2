// The month calendar of the common controls: the years it knows, and the keys it takes.
#include "../win32_messages.h"
#include "designs.h"
#include "platform/win32/win32_calendar.h"
#include "platform/win32/win32_window.h"

#include <gtest/gtest.h>

using namespace platform::win32;

// It knows no year before 1753.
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

// Digits typed into it pick no day, as on Qt, where the program turns Qt's date editor off.
TEST(Win32Calendar, TypedDigitsPickNoDay) {
    Win32Window window(designs::testWindow, 15.0);
    auto& calendar = dynamic_cast<Win32Calendar&>(window.addCalendar({{0, 420, 5715, 4395}}));
    window.show();
    calendar.setYear(2029);
    calendar.setMonth(9);
    calendar.setDay(14);
    win32_input::focus(calendar.handle());
    ASSERT_EQ(GetFocus(), calendar.handle());
    for (const wchar_t digit : std::wstring(L"17")) {
        // The key, which the message loop turns into the character as the keyboard would.
        win32_input::pressKey(calendar.handle(), digit);
    }
    EXPECT_EQ(calendar.year(), 2029);
    EXPECT_EQ(calendar.month(), 9);
    EXPECT_EQ(calendar.day(), 14);
    EXPECT_FALSE(calendar.picked());
}
