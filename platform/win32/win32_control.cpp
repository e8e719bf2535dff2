#include "platform/win32/win32_control.h"

#include "platform/win32/win32_window.h"

#include <cmath>

namespace platform::win32 {

namespace {

int scaled(int pixels, double factor) {
    return static_cast<int>(std::lround(pixels * factor));
}

} // namespace

RECT ChildControl::rectInParent() const {
    RECT rect{};
    GetWindowRect(m_handle, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(m_handle), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ChildControl::rescale(double factor) {
    const RECT rect = rectInParent();
    SetWindowPos(m_handle, nullptr, scaled(rect.left, factor), scaled(rect.top, factor),
                 scaled(rect.right - rect.left, factor), scaled(rect.bottom - rect.top, factor),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_font) {
        SendMessageW(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(m_window.font(*m_font)), TRUE);
    }
}

void ChildControl::setFont(const Font& font) {
    m_font = font;
    SendMessageW(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(m_window.font(font)), FALSE);
}

const common::Twips& ChildControl::windowTwips() const {
    return m_window.twips();
}

} // namespace platform::win32
