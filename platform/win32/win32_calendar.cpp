#include "platform/win32/win32_calendar.h"

#include "core/date_time.h"
#include "platform/win32/win32_window.h"

#include <commctrl.h>

namespace platform::win32 {

Win32Calendar::Win32Calendar(Win32Window& window, const CalendarDesign& design)
    // Without the "today" line below the grid, which would only repeat the clock.
    : Win32Control<common::CalendarBase>(
          window,
          window.createChild(MONTHCAL_CLASSW, L"", WS_TABSTOP | MCS_NOTODAY, 0, design.bounds),
          design.bounds) {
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

common::CalendarDate Win32Calendar::selected() const {
    SYSTEMTIME date{};
    SendMessageW(handle(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&date));
    return {date.wYear, date.wMonth, date.wDay};
}

void Win32Calendar::select(const common::CalendarDate& date) {
    // An early year shows as the first the control knows, the day shortened should that year
    // have no 29th of February.
    const auto shown = core::calendarSelection(date.year < firstYear ? firstYear : date.year,
                                               date.month, date.day);
    if (!shown) {
        return;
    }
    SYSTEMTIME selection{};
    selection.wYear = static_cast<WORD>(static_cast<int>(shown->year()));
    selection.wMonth = static_cast<WORD>(static_cast<unsigned>(shown->month()));
    selection.wDay = static_cast<WORD>(static_cast<unsigned>(shown->day()));
    SendMessageW(handle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&selection));
}

void Win32Calendar::notified(UINT code) {
    // A click on a day, even the selected one, tells MCN_SELECT; the selection moved by the
    // keys or a turned page tells MCN_SELCHANGE.
    if (code == MCN_SELECT || code == MCN_SELCHANGE) {
        dayPicked();
    }
}

void Win32Calendar::takeName(const std::wstring& name) {
    // The calendar shows no window text of its own.
    SetWindowTextW(handle(), name.c_str());
}

void Win32Calendar::rescale() {
    ChildControl::rescale();
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(window().windowFont()), TRUE);
}

} // namespace platform::win32
