#pragma once

#include "platform/win32/win32_handles.h"

#include <windows.h>

#include <functional>

namespace platform::win32 {

// An invisible window that only receives messages, for timers and for work that waits until
// control is back in the message loop.
class MessageWindow {
public:
    explicit MessageWindow(std::function<void(UINT, WPARAM, LPARAM)> handler);
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND handle() const { return m_handle.get(); }

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void(UINT, WPARAM, LPARAM)> m_handler;
    UniqueWindow m_handle;
};

} // namespace platform::win32
