#pragma once

#include "platform/toolkit.h"

#include <windows.h>

#include <string>
#include <string_view>

// Conversions shared by the Win32 binding: UTF-8 and UTF-16, colours.
namespace platform::win32 {

std::wstring toWide(std::string_view utf8);
std::string fromWide(std::wstring_view wide);

inline COLORREF toColorRef(Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The window text of a window, as UTF-8.
std::string windowText(HWND window);

} // namespace platform::win32
