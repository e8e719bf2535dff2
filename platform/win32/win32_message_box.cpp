#include "platform/win32/win32_message_box.h"

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_units.h"
#include "platform/win32/win32_window.h"

#include <windows.h>

#include <commctrl.h>

namespace platform::win32 {

namespace {

constexpr UINT_PTR subclassId = 1;

// A question has no Cancel button, so the system's box would let Esc do nothing. Esc answers
// No: it is the way out that changes nothing, as it is in the program's own dialog.
LRESULT CALLBACK escapeAnswersNo(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && !GetDlgItem(box, IDCANCEL)) {
        wParam = MAKEWPARAM(IDNO, BN_CLICKED);
        lParam = reinterpret_cast<LPARAM>(GetDlgItem(box, IDNO));
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(box, &escapeAnswersNo, subclassId);
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

// The buttons of a message box speak the language of Windows' own user interface. While a
// box of this program opens, a hook names them in German, as the rest of the program speaks.
LRESULT CALLBACK germanButtons(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16]{};
        GetClassNameW(box, className, 16);
        if (lstrcmpW(className, L"#32770") == 0) {
            SetDlgItemTextW(box, IDYES, L"&Ja");
            SetDlgItemTextW(box, IDNO, L"&Nein");
            SetDlgItemTextW(box, IDOK, L"OK");
            if (GetDlgItem(box, IDNO)) {
                SetWindowSubclass(box, &escapeAnswersNo, subclassId, 0);
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int show(const std::string& text, const std::string& title, UINT type) {
    // Also while another program is active, as when the window is closed from the taskbar.
    const auto* window = static_cast<const Win32Window*>(common::WindowBase::owner());
    HWND owner = window ? window->handle() : nullptr;
    // Without any window the box still keeps the program waiting for it.
    if (!owner) {
        type |= MB_TASKMODAL;
    }
    const UniqueHook hook(SetWindowsHookExW(WH_CBT, &germanButtons, nullptr, GetCurrentThreadId()));
    return MessageBoxW(owner, toWide(text).c_str(), toWide(title).c_str(), type);
}

} // namespace

Answer Win32MessageBox::ask(const std::string& text, const std::string& title) {
    return show(text, title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES ? Answer::Yes
                                                                                  : Answer::No;
}

void Win32MessageBox::warn(const std::string& text, const std::string& title) {
    show(text, title, MB_OK | MB_ICONWARNING);
}

} // namespace platform::win32
