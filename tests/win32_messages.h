#pragma once

#include "platform/win32/message_loop.h"

#include <windows.h>

#include <algorithm>
#include <string>

// Input as the window system delivers it: messages posted to a control and passed through the
// program's own message loop, so that the dialog keys take the path they take for a user.
namespace win32_input {

inline void settle() {
    platform::win32::processPendingMessages();
}

// Makes the window that holds the control the active one and gives the control the focus, as
// a click into it would.
inline void focus(HWND control) {
    HWND window = GetAncestor(control, GA_ROOT);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SetFocus(control);
    settle();
}

inline void pressKey(HWND target, UINT key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    settle();
}

inline void typeUnit(HWND target, wchar_t unit) {
    PostMessageW(target, WM_CHAR, unit, 1);
    settle();
}

// Alt and a letter, the way an access key arrives.
inline void pressAltKey(HWND target, wchar_t letter) {
    PostMessageW(target, WM_SYSCHAR, letter, 0x20000001);
    settle();
}

// Puts text on the clipboard, for a paste to take. False if the clipboard was not free.
inline bool setClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) {
        return false;
    }
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, target);
    GlobalUnlock(memory);
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set;
}

} // namespace win32_input
