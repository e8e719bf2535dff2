#pragma once

#include "platform/win32/win32_units.h"

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>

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
