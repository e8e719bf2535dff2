#include "platform/win32/win32_toolkit.h"

#include "platform/win32/message_loop.h"
#include "platform/win32/win32_regional_settings.h"
#include "platform/win32/win32_timer.h"
#include "platform/win32/win32_window.h"

#include <commctrl.h>

namespace platform::win32 {

Win32Toolkit::Win32Toolkit()
    : m_messages([this] {
          if (!m_deferred.empty()) {
              auto task = std::move(m_deferred.front());
              m_deferred.pop_front();
              task();
          }
      }) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_DATE_CLASSES;
    InitCommonControlsEx(&controls);
}

std::unique_ptr<Window> Win32Toolkit::createWindow(const WindowDesign& design) {
    auto window = std::make_unique<Win32Window>(design, m_twipsPerPixel);
    window->setOnRegionalSettingsChanged([handler = m_onRegionalSettingsChanged] {
        if (*handler) {
            (*handler)();
        }
    });
    return window;
}

std::unique_ptr<Timer> Win32Toolkit::createTimer(std::function<void()> onTick) {
    return std::make_unique<Win32Timer>(std::move(onTick));
}

void Win32Toolkit::defer(std::function<void()> task) {
    m_deferred.push_back(std::move(task));
    PostMessageW(m_messages.handle(), WM_APP, 0, 0);
}

core::RegionalSettings Win32Toolkit::regionalSettings() const {
    return regionalSettingsFrom(nullptr);
}

void Win32Toolkit::setOnRegionalSettingsChanged(std::function<void()> handler) {
    *m_onRegionalSettingsChanged = std::move(handler);
}

void Win32Toolkit::quit(int status) {
    PostQuitMessage(status);
}

int Win32Toolkit::run() {
    return runMessageLoop();
}

} // namespace platform::win32
