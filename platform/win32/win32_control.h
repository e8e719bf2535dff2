#pragma once

#include "platform/toolkit.h"

#include <windows.h>

#include <string>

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
    // The window moved to a screen of another resolution: positions and sizes grow or shrink
    // by the factor, and fonts are made anew for it.
    virtual void rescale(double factor);

protected:
    ChildControl(Win32Window& window, HWND handle) : m_window(window), m_handle(handle) {}

    RECT rectInParent() const;
    Win32Window& window() const { return m_window; }

private:
    Win32Window& m_window;
    HWND m_handle;
};

// Position and size of any control, in twips at the window's resolution.
template <typename Base> class Win32Control : public Base, public ChildControl {
public:
    int left() const override;
    void setLeft(int twips) override;
    int top() const override;
    void setTop(int twips) override;
    int width() const override;
    void setWidth(int twips) override;
    int height() const override;

protected:
    Win32Control(Win32Window& window, HWND handle) : ChildControl(window, handle) {}
    // Resizes in pixels; labels override it to repaint what the new size shows.
    virtual void resizePixels(int width, int height);
};

} // namespace platform::win32
