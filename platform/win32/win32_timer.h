#pragma once

#include "platform/toolkit.h"
#include "platform/win32/message_window.h"

namespace platform::win32 {

// A window timer, made stopped: its ticks arrive as messages on the thread that made it,
// between the other messages, so a tick never interrupts a handler.
class Win32Timer final : public Timer {
public:
    Win32Timer(int intervalMilliseconds, std::function<void()> onTick);
    ~Win32Timer() override;

    void setEnabled(bool enabled) override;

private:
    std::function<void()> m_onTick;
    UINT m_interval;
    bool m_enabled{false};
    MessageWindow m_window;
};

} // namespace platform::win32
