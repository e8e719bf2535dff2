#pragma once

#include "platform/toolkit.h"
#include "platform/win32/message_window.h"

namespace platform::win32 {

// A window timer that ticks once each time it is started, made stopped: its tick arrives as a
// message on the thread that made it, between the other messages, so it never interrupts a
// handler.
class Win32Timer final : public Timer {
public:
    explicit Win32Timer(std::function<void()> onTick);
    ~Win32Timer() override;
    Win32Timer(const Win32Timer&) = delete;
    Win32Timer& operator=(const Win32Timer&) = delete;

    void start(int milliseconds) override;
    void stop() override;

private:
    std::function<void()> m_onTick;
    bool m_enabled{false}; // a tick is due
    MessageWindow m_window;
};

} // namespace platform::win32
