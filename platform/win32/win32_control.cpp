#include "platform/win32/win32_control.h"

#include "platform/win32/win32_window.h"

namespace platform::win32 {

RECT ChildControl::rectInParent() const {
    RECT rect{};
    GetWindowRect(m_handle, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(m_handle), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ChildControl::rescale() {
    // Scaling the pixels by the factor would not be what a start at the new resolution gives:
    // there each length is rounded once, from twips, and the fonts' sizes are rounded anew.
    const common::PixelBounds pixels = windowTwips().toPixels(m_design);
    SetWindowPos(m_handle, nullptr, pixels.left, pixels.top, pixels.width, pixels.height,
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
