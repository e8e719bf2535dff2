#include "platform/win32/win32_button.h"

#include "platform/win32/win32_window.h"

#include <commctrl.h>

namespace platform::win32 {

Win32Button::Win32Button(Win32Window& window, const ButtonDesign& design)
    // The cancel button has the identifier that Esc sends; the window names the default button
    // to its dialog manager, which presses it for Enter and draws it. BS_NOTIFY reports the
    // focus, which the dialog manager learns of only through the window.
    : Win32Control<common::ButtonBase>(
          window,
          window.createChild(
              WC_BUTTONW, toWide(design.caption), WS_TABSTOP | BS_NOTIFY, 0, design.bounds,
              design.role == ButtonRole::Cancel || design.role == ButtonRole::DefaultAndCancel
                  ? IDCANCEL
                  : 0),
          design.bounds, design.role) {
    setFont(design.font);
    if (isDefault()) {
        SendMessageW(window.handle(), DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(handle())), 0);
    }
}

void Win32Button::click() {
    // As the button reports a click, whoever pressed it.
    SendMessageW(window().handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(handle()));
}

void Win32Button::setFocus() {
    window().focus(handle());
}

bool Win32Button::hasFocus() const {
    return GetFocus() == handle();
}

} // namespace platform::win32
