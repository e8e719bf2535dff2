#pragma once

#include "platform/win32/win32_units.h"

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

// What a screen reader hears of a window: the name Windows' accessibility gives it. The window
// answers WM_GETOBJECT itself, or the system's proxy for its kind of control does.
inline std::string accessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    const HRESULT got =
        AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&accessible));
    if (FAILED(got)) {
        char text[64];
        std::snprintf(text, sizeof text, "(no accessible object %08lx)",
                      static_cast<unsigned long>(got));
        return text;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string result;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        result = platform::win32::fromWide(std::wstring_view(name, SysStringLen(name)));
        SysFreeString(name);
    }
    accessible->Release();
    return result;
}

// The class by which Windows' accessibility tells what a window is.
inline std::string realClassName(HWND window) {
    wchar_t name[64]{};
    const UINT length = RealGetWindowClassW(window, name, 64);
    return platform::win32::fromWide(std::wstring_view(name, length));
}

// What a screen reader finds in a window's client area: the names of its controls that are
// not invisible, in the order the window lists them. (Wine's object for a control's frame
// answers nothing, so each control's client area is asked, which holds its name and state.)
inline std::vector<std::string> shownElements(HWND window) {
    std::vector<std::string> names;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        IAccessible* element = nullptr;
        if (FAILED(AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&element)))) {
            continue;
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT state{};
        if (SUCCEEDED(element->get_accState(self, &state)) && state.vt == VT_I4 &&
            (state.lVal & STATE_SYSTEM_INVISIBLE) == 0) {
            names.push_back(accessibleName(child));
        }
        element->Release();
    }
    return names;
}
