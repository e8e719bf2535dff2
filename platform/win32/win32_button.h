#pragma once

#include "platform/win32/win32_control.h"

namespace platform::win32 {

// A push button. The window decides which button Enter and Esc press (the default and cancel
// roles), as a dialog does; "&" in the caption marks the access key, which IsDialogMessage
// handles.
class Win32Button final : public Win32Control<Button> {
public:
    Win32Button(Win32Window& window, const ButtonDesign& design);

    void setOnClick(std::function<void()> handler) override { m_onClick = std::move(handler); }
    void click() override;
    void setFocus() override;
    bool hasFocus() const override;
    bool takesFocus() const override { return true; }
    void rescale(double factor) override;

    ButtonRole role() const { return m_role; }
    // Draws the button with the thick frame of the one that Enter presses.
    void showAsDefault(bool isDefault);
    // Called by the window when the button was pressed, however.
    void pressed();

private:
    ButtonRole m_role;
    Font m_fontDesign;
    std::function<void()> m_onClick;
};

} // namespace platform::win32
