#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace platform::win32 {

core::DateTime Win32Clock::now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    const auto reading = core::DateTime::fromParts(local.wYear, local.wMonth, local.wDay,
                                                   local.wHour, local.wMinute, local.wSecond);
    // A clock set outside the years 100 to 9999 cannot be shown; the last good reading stays.
    if (reading) {
        m_lastReading = *reading;
    }
    return m_lastReading;
}

} // namespace platform::win32
