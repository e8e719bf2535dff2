#include "platform/win32/win32_timer.h"

#include <algorithm>

namespace platform::win32 {

namespace {

constexpr UINT_PTR timerId = 1;
// A tick may come this much later than asked, so that the system can bundle it with other
// wake-ups; a second shown a system tick late is not seen.
constexpr ULONG toleranceMilliseconds = 15;

} // namespace

Win32Timer::Win32Timer(std::function<void()> onTick)
    : m_onTick([this, onTick = std::move(onTick)] {
          // A window timer repeats; this one ticks once, and its handler may start it again.
          stop();
          onTick();
      }),
      m_window([this] {
          if (m_enabled) {
              m_onTick();
          }
      }) {}

Win32Timer::~Win32Timer() {
    stop();
}

void Win32Timer::start(int milliseconds) {
    m_enabled = true;
    // Setting the timer again replaces the one still due.
    const auto elapse = static_cast<UINT>(std::max(milliseconds, 1));
    if (!SetCoalescableTimer(m_window.handle(), timerId, elapse, nullptr, toleranceMilliseconds)) {
        SetTimer(m_window.handle(), timerId, elapse, nullptr);
    }
}

void Win32Timer::stop() {
    if (m_enabled) {
        m_enabled = false;
        KillTimer(m_window.handle(), timerId);
    }
}

} // namespace platform::win32
