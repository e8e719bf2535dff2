#pragma once

#include "platform/toolkit.h"

#include <windows.h>

#include <string>
#include <string_view>

// Conversions shared by the Win32 binding: UTF-8 and UTF-16, colours.
namespace platform::win32 {

std::wstring toWide(std::string_view utf8);
std::string fromWide(std::wstring_view wide);

// The alignment styles of a STATIC and of an EDIT, which have the same values.
inline DWORD alignmentStyle(Alignment alignment) {
    static_assert(SS_LEFT == ES_LEFT && SS_CENTER == ES_CENTER && SS_RIGHT == ES_RIGHT);
    switch (alignment) {
    case Alignment::Centre:
        return SS_CENTER;
    case Alignment::Right:
        return SS_RIGHT;
    case Alignment::Left:
        break;
    }
    return SS_LEFT;
}

inline COLORREF toColorRef(Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The window text of a window, as UTF-8.
std::string windowText(HWND window);

} // namespace platform::win32
