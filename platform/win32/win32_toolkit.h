#pragma once

#include "platform/toolkit.h"
#include "platform/win32/message_window.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace platform::win32 {

// The plain Win32 binding, on the system's own controls and the common controls.
class Win32Toolkit final : public Toolkit {
public:
    Win32Toolkit();

    std::unique_ptr<Window> createWindow(const WindowDesign& design) override;
    std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
    void defer(std::function<void()> task) override;
    core::RegionalSettings regionalSettings() const override;
    void setOnRegionalSettingsChanged(std::function<void()> handler) override;
    void quit(int status) override;

    // Runs the message loop until quit; returns the exit status.
    int run();

    // Tests lay windows out at a fixed resolution, whatever the screen's.
    void setTwipsPerPixelX(double twipsPerPixel) { m_twipsPerPixel = twipsPerPixel; }

private:
    std::optional<double> m_twipsPerPixel;
    // Shared with the windows, which hear of the change; a window may outlive the toolkit.
    std::shared_ptr<std::function<void()>> m_onRegionalSettingsChanged{
        std::make_shared<std::function<void()>>()};
    std::deque<std::function<void()>> m_deferred;
    MessageWindow m_messages;
};

} // namespace platform::win32
