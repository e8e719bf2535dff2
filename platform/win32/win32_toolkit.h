#pragma once

#include "platform/toolkit.h"
#include "platform/win32/message_window.h"

#include <deque>
#include <optional>

namespace platform::win32 {

// The plain Win32 binding, on the system's own controls and the common controls.
class Win32Toolkit final : public Toolkit {
public:
    Win32Toolkit();

    std::unique_ptr<Window> createWindow(const WindowDesign& design) override;
    std::unique_ptr<Timer> createTimer(int intervalMilliseconds,
                                       std::function<void()> onTick) override;
    void defer(std::function<void()> task) override;
    core::RegionalSettings regionalSettings() const override;
    void quit(int status) override;

    // Runs the message loop until quit; returns the exit status.
    int run();

    // Tests lay windows out at a fixed resolution, whatever the screen's.
    void setTwipsPerPixelX(double twipsPerPixel) { m_twipsPerPixel = twipsPerPixel; }

private:
    std::optional<double> m_twipsPerPixel;
    std::deque<std::function<void()>> m_deferred;
    MessageWindow m_messages;
};

} // namespace platform::win32
