#include "platform/win32/win32_calendar.h"

#include "core/date_time.h"
#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <chrono>

namespace platform::win32 {

Win32Calendar::Win32Calendar(Win32Window& window, const CalendarDesign& design)
    : Win32Control<Calendar>(window,
                             window.createChild(MONTHCAL_CLASSW, L"",
                                                // The day is chosen on the grid;
                                                // a "today" line would only repeat
                                                // the clock in the system's words.
                                                WS_TABSTOP | MCS_NOTODAY, 0, design.bounds)) {
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(window.windowFont()), FALSE);
    SYSTEMTIME range[2]{};
    range[0].wYear = firstYear;
    range[0].wMonth = 1;
    range[0].wDay = 1;
    range[1].wYear = core::DateTime::lastYear;
    range[1].wMonth = 12;
    range[1].wDay = 31;
    SendMessageW(handle(), MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
}

SYSTEMTIME Win32Calendar::selected() const {
    SYSTEMTIME date{};
    SendMessageW(handle(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&date));
    return date;
}

std::int16_t Win32Calendar::year() const {
    return static_cast<std::int16_t>(selected().wYear);
}
std::int16_t Win32Calendar::month() const {
    return static_cast<std::int16_t>(selected().wMonth);
}
std::int16_t Win32Calendar::day() const {
    return static_cast<std::int16_t>(selected().wDay);
}

void Win32Calendar::select(int year, int month, int day) {
    if (month < 1 || month > 12 || year < core::DateTime::firstYear ||
        year > core::DateTime::lastYear || day < 1) {
        return;
    }
    if (year < firstYear) {
        year = firstYear;
    }
    using namespace std::chrono;
    const auto last = year_month_day_last(
        std::chrono::year(year), month_day_last(std::chrono::month(static_cast<unsigned>(month))));
    const auto lastDay = static_cast<int>(static_cast<unsigned>(last.day()));
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day < lastDay ? day : lastDay);
    SendMessageW(handle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&date));
}

void Win32Calendar::setYear(std::int16_t year) {
    const SYSTEMTIME date = selected();
    select(year, date.wMonth, date.wDay);
}
void Win32Calendar::setMonth(std::int16_t month) {
    const SYSTEMTIME date = selected();
    select(date.wYear, month, date.wDay);
}
void Win32Calendar::setDay(std::int16_t day) {
    const SYSTEMTIME date = selected();
    select(date.wYear, date.wMonth, day);
}

void Win32Calendar::takeName(const std::wstring& name) {
    // The calendar shows no window text of its own.
    SetWindowTextW(handle(), name.c_str());
}

void Win32Calendar::rescale(double factor) {
    ChildControl::rescale(factor);
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(window().windowFont()), TRUE);
}

} // namespace platform::win32
