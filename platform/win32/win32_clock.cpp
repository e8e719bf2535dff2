#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace platform::win32 {

core::ClockReading Win32Clock::read() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    const auto reading = core::DateTime::fromParts(local.wYear, local.wMonth, local.wDay,
                                                   local.wHour, local.wMinute, local.wSecond);
    // A clock set outside the years 100 to 9999 cannot be shown; the last good reading stays.
    if (reading) {
        m_lastTime = *reading;
    }
    return {m_lastTime, local.wMilliseconds};
}

} // namespace platform::win32
