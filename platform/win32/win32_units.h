#pragma once

#include "platform/toolkit.h"

#include <windows.h>

#include <cmath>
#include <string>
#include <string_view>

// Conversions shared by the Win32 binding: twips and pixels, UTF-8 and UTF-16, colours.
namespace platform::win32 {

// Lengths at one window's resolution. A window keeps its own, since per-monitor awareness
// lets each window have the resolution of the screen it is on.
class Scale {
public:
    explicit Scale(double twipsPerPixel) : m_twipsPerPixel(twipsPerPixel) {}
    static Scale ofDpi(unsigned dpi) { return Scale(1440.0 / (dpi > 0 ? dpi : 96)); }

    double twipsPerPixel() const { return m_twipsPerPixel; }
    unsigned dpi() const { return static_cast<unsigned>(std::lround(1440.0 / m_twipsPerPixel)); }
    int toPixels(int twips) const { return static_cast<int>(std::lround(twips / m_twipsPerPixel)); }
    int fromPixels(int pixels) const {
        return static_cast<int>(std::lround(pixels * m_twipsPerPixel));
    }
    // A font's height in pixels: a point is 20 twips.
    int fontPixels(double points) const {
        return static_cast<int>(std::lround(points * 20.0 / m_twipsPerPixel));
    }

private:
    double m_twipsPerPixel;
};

std::wstring toWide(std::string_view utf8);
std::string fromWide(std::wstring_view wide);

inline COLORREF toColorRef(Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The window text of a window, as UTF-8.
std::string windowText(HWND window);

} // namespace platform::win32
