#include "binding.h"

#include "platform/win32/message_loop.h"
#include "platform/win32/win32_toolkit.h"
#include "platform/win32/win32_window.h"

#include <windows.h>

namespace binding {

std::unique_ptr<platform::Toolkit> makeToolkit(double twipsPerPixel) {
    auto toolkit = std::make_unique<platform::win32::Win32Toolkit>();
    toolkit->setTwipsPerPixelX(twipsPerPixel);
    return toolkit;
}

void settle() {
    platform::win32::processPendingMessages();
}

void closeAsWindowSystem(platform::Window& window) {
    SendMessageW(dynamic_cast<platform::win32::Win32Window&>(window).handle(), WM_SYSCOMMAND,
                 SC_CLOSE, 0);
}

int runUntilQuit() {
    return platform::win32::runMessageLoop();
}

void activate(platform::Window& window) {
    HWND handle = dynamic_cast<platform::win32::Win32Window&>(window).handle();
    SetForegroundWindow(handle);
    SetActiveWindow(handle);
    settle();
}

void press(platform::Window& window, Key key) {
    activate(window);
    HWND handle = dynamic_cast<platform::win32::Win32Window&>(window).handle();
    HWND focused = GetFocus();
    if (!focused || GetAncestor(focused, GA_ROOT) != handle) {
        focused = handle;
    }
    const UINT code = key == Key::Enter ? VK_RETURN : key == Key::Escape ? VK_ESCAPE : VK_TAB;
    // Posted like the window system's own key messages, through the program's message loop.
    PostMessageW(focused, WM_KEYDOWN, code, 1);
    PostMessageW(focused, WM_KEYUP, code, 0xC0000001);
    settle();
}

} // namespace binding
