#pragma once

#include "platform/common/twips.h"
#include "platform/toolkit.h"

#include <functional>
#include <vector>

namespace platform::common {

class ButtonBase;

// A window with a tool-window border or without a taskbar entry serves the main window: the
// window system shows no taskbar button for it, and assistive tools hear of it as a dialog
// rather than as the program's frame.
inline bool isDialog(const WindowDesign& design) {
    return design.border == WindowBorder::FixedToolWindow || !design.inTaskbar;
}

// The rules of a window that no toolkit decides: closing through the query, which button
// Enter and Esc press, and lengths in twips at the window's resolution. A binding maps the
// rest onto its toolkit.
class WindowBase : public Window {
public:
    bool unload() final;
    void setOnQueryUnload(std::function<CloseAnswer()> handler) final {
        m_onQueryUnload = std::move(handler);
    }
    void setOnUnload(std::function<void()> handler) final { m_onUnload = std::move(handler); }
    int outerWidth() const final { return m_twips.fromPixels(outerPixelWidth()); }
    void setOuterWidth(int twips) final { setOuterPixelWidth(m_twips.toPixels(twips)); }
    double twipsPerPixelX() const final { return m_twips.perPixel(); }

    const Twips& twips() const { return m_twips; }

protected:
    explicit WindowBase(Twips twips) : m_twips(twips) {}
    // The window moved to a screen of another resolution.
    void setTwips(Twips twips) { m_twips = twips; }

    // The window system asks to close the window (its close box, the system menu): asks the
    // query handler, and when it may close, unloads the window. The binding hides it.
    bool closeFromSystem();
    bool queryClose();
    // The window has closed. The handler may destroy this window: nothing may touch it after.
    void unloaded();

    void keepButton(ButtonBase& button) { m_buttons.push_back(&button); }
    const std::vector<ButtonBase*>& buttons() const { return m_buttons; }
    // The focused button, or else the default button; nothing when there is neither.
    ButtonBase* buttonForEnter() const;
    ButtonBase* buttonForEscape() const;
    // Draws the button that Enter presses as the default one; call it when the focus moves.
    void showDefaultButton();

    // Hides the window as it closes.
    virtual void dismiss() = 0;
    virtual int outerPixelWidth() const = 0;
    virtual void setOuterPixelWidth(int pixels) = 0;

private:
    Twips m_twips;
    std::vector<ButtonBase*> m_buttons;
    std::function<CloseAnswer()> m_onQueryUnload;
    std::function<void()> m_onUnload;
};

} // namespace platform::common
