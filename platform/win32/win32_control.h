#pragma once

#include "platform/common/control_base.h"
#include "platform/toolkit.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace platform::win32 {

class Win32Window;

// What every control of the binding is, whatever its kind: a child window of a Win32Window,
// which owns the window handle. The control objects live as long as their window.
class ChildControl {
public:
    virtual ~ChildControl() = default;
    ChildControl(const ChildControl&) = delete;
    ChildControl& operator=(const ChildControl&) = delete;

    HWND handle() const { return m_handle; }
    virtual bool takesFocus() const { return false; }
    // A label names this control for screen readers. Most controls are named by the label
    // that stands just before them; those whose window text is not their content take the
    // name as their window text too, since that is where their proxies look.
    virtual void takeName(const std::wstring& /*name*/) {}
    // The window moved to a screen of another resolution: the control stands where its design
    // puts it at the new one, in a font made anew for it, as if it had been made there.
    virtual void rescale();
    // The control tells its window of something that happened to it (WM_NOTIFY).
    virtual void notified(UINT /*code*/) {}

protected:
    ChildControl(Win32Window& window, HWND handle, const Bounds& design)
        : m_window(window), m_handle(handle), m_design(design) {}

    RECT rectInParent() const;
    Win32Window& window() const { return m_window; }
    const common::Twips& windowTwips() const;
    // Gives the control a font of its window, made anew whenever the resolution changes.
    void setFont(const Font& font);

private:
    Win32Window& m_window;
    HWND m_handle;
    Bounds m_design; // in twips
    std::optional<Font> m_font;
};

// A control over its child window, at its window's resolution. Base is the common part of
// the control's kind (a label's, a button's) or the interface itself.
template <typename Base> class Win32Control : public Base, public ChildControl {
protected:
    template <typename... BaseArguments>
    Win32Control(Win32Window& window, HWND handle, const Bounds& design,
                 BaseArguments&&... arguments)
        : Base(std::forward<BaseArguments>(arguments)...), ChildControl(window, handle, design) {}

    const common::Twips& twips() const override { return windowTwips(); }
    common::PixelBounds pixelBounds() const override {
        const RECT rect = rectInParent();
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }
    void moveToPixels(int left, int top) override {
        SetWindowPos(handle(), nullptr, left, top, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
};

} // namespace platform::win32
