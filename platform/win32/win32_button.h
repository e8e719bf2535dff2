#pragma once

#include "platform/common/button_base.h"
#include "platform/win32/win32_control.h"

namespace platform::win32 {

// A push button. Its window's dialog manager presses it for Enter or Esc by its role; "&" in
// the caption marks the access key, which IsDialogMessage handles.
class Win32Button final : public Win32Control<common::ButtonBase> {
public:
    Win32Button(Win32Window& window, const ButtonDesign& design);

    void click() override;
    void setFocus() override;
    bool hasFocus() const override;
    bool takesFocus() const override { return true; }
};

} // namespace platform::win32
