#include "platform/win32/win32_timer.h"

namespace platform::win32 {

namespace {

constexpr UINT_PTR timerId = 1;

} // namespace

Win32Timer::Win32Timer(int intervalMilliseconds, std::function<void()> onTick)
    : m_onTick(std::move(onTick)),
      m_interval(static_cast<UINT>(intervalMilliseconds > 0 ? intervalMilliseconds : 1)),
      m_window([this] {
          if (m_enabled) {
              m_onTick();
          }
      }) {}

Win32Timer::~Win32Timer() {
    setEnabled(false);
}

void Win32Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (enabled) {
        // The ticks only look at the clock; the system may bundle them with other wake-ups.
        if (!SetCoalescableTimer(m_window.handle(), timerId, m_interval, nullptr,
                                 TIMERV_DEFAULT_COALESCING)) {
            SetTimer(m_window.handle(), timerId, m_interval, nullptr);
        }
    } else {
        KillTimer(m_window.handle(), timerId);
    }
}

} // namespace platform::win32
