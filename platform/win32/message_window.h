#pragma once

#include "platform/win32/win32_handles.h"

#include <windows.h>

#include <functional>

namespace platform::win32 {

// An invisible window that only receives messages, for timers and for work that waits until
// control is back in the message loop. The handler hears of each tick of its timer and each
// message of WM_APP or above posted to it.
class MessageWindow {
public:
    explicit MessageWindow(std::function<void()> handler);
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND handle() const { return m_handle.get(); }

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void()> m_handler;
    UniqueWindow m_handle;
};

} // namespace platform::win32
