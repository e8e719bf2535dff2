#include "platform/win32/win32_button.h"

#include "platform/win32/win32_window.h"

#include <commctrl.h>

namespace platform::win32 {

Win32Button::Win32Button(Win32Window& window, const ButtonDesign& design)
    // BS_NOTIFY reports the focus, so the window can tell which button Enter presses.
    : Win32Control<common::ButtonBase>(window,
                                       window.createChild(WC_BUTTONW, toWide(design.caption),
                                                          WS_TABSTOP | BS_NOTIFY, 0, design.bounds),
                                       design.role),
      m_fontDesign(design.font) {
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(window.font(m_fontDesign)), FALSE);
    showAsDefault(isDefault());
}

void Win32Button::click() {
    window().click(*this);
}

void Win32Button::setFocus() {
    window().focus(handle());
}

bool Win32Button::hasFocus() const {
    return GetFocus() == handle();
}

bool Win32Button::hasWindowFocus() const {
    return window().focusedControl() == handle();
}

void Win32Button::rescale(double factor) {
    ChildControl::rescale(factor);
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(window().font(m_fontDesign)), TRUE);
}

void Win32Button::showAsDefault(bool isDefault) {
    const LONG_PTR style = GetWindowLongPtrW(handle(), GWL_STYLE);
    const bool shown = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (shown != isDefault) {
        SendMessageW(handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

} // namespace platform::win32
