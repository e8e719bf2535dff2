#pragma once

#include "platform/common/window_base.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_units.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

namespace platform::win32 {

class ChildControl;
class Win32Button;
class Win32Label;

// A top-level window of the program: the main window or the settings dialog. Its controls
// are the system's own (STATIC, BUTTON, EDIT, the month calendar), so that keyboard
// navigation, themes and accessibility come with them; the message loop passes the window's
// keys through IsDialogMessage, which gives Tab, Enter, Esc and access keys their dialog
// meaning.
class Win32Window final : public common::WindowBase {
public:
    // twipsPerPixel: a fixed resolution, or nothing for the screen's own.
    Win32Window(const WindowDesign& design, std::optional<double> twipsPerPixel);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    Label& addLabel(const LabelDesign& design) override;
    Button& addButton(const ButtonDesign& design) override;
    TextBox& addTextBox(const TextBoxDesign& design) override;
    Calendar& addCalendar(const CalendarDesign& design) override;

    void show() override;
    void hide() override;
    bool isVisible() const override;
    std::string caption() const override;

    HWND handle() const { return m_handle.get(); }
    // The window of this binding that a window handle belongs to, if any.
    static Win32Window* fromHandle(HWND handle);
    // The visible window of the program that was active last, if any: it owns a message box
    // that comes up while another program is active.
    static HWND lastActive();

    // For the controls.
    HWND createChild(const wchar_t* className, const std::wstring& text, DWORD style,
                     DWORD extendedStyle, const Bounds& bounds);
    HFONT font(const Font& font);
    HFONT windowFont();
    // A device context for measuring text, which needs no window.
    HDC measuringDc();
    HBRUSH backgroundBrush() const;
    void focus(HWND control);
    // The control that has the focus, or had it when the window was last active.
    HWND focusedControl() const { return m_lastFocus; }
    void click(const Win32Button& button);
    void nameBy(Win32Label& label, ChildControl& control);
    // Paints the transparent labels that lie under a part of the target (one of them, or the
    // window itself), in the order they were added, so that labels drawn over each other look
    // the same whichever repaints.
    void paintTransparentLabels(HDC dc, HWND target, const RECT& part) const;

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void OnCommand(HWND hwnd, int id, HWND control, UINT code);
    LRESULT OnNotify(HWND hwnd, int id, NMHDR* header);
    void OnClose(HWND hwnd);
    void OnActivate(HWND hwnd, UINT state, HWND other, BOOL minimized);
    void OnSetFocus(HWND hwnd, HWND previous);
    void OnPaint(HWND hwnd);
    void OnSysColorChange(HWND hwnd);
    BOOL OnQueryEndSession(HWND hwnd);
    void OnEndSession(HWND hwnd, BOOL ending);
    LRESULT OnGetDefaultId();
    LRESULT OnDpiChanged(HWND hwnd, UINT dpi, const RECT& suggested);

    template <typename Control, typename Design> Control& add(const Design& design);
    void dismiss() override;
    int outerPixelWidth() const override;
    void setOuterPixelWidth(int pixels) override;
    void focusChanged(HWND focused);
    void restack();
    void setIcons();

    WindowDesign m_design;
    bool m_fixedScale;
    DWORD m_style{0};
    DWORD m_extendedStyle{0};
    UniqueWindow m_handle;
    UniqueIcon m_bigIcon;
    UniqueIcon m_smallIcon;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<ChildControl*> m_children; // in the order added
    std::vector<Win32Label*> m_labels;
    struct Naming {
        Win32Label* label;
        ChildControl* control;
    };
    std::vector<Naming> m_namings;
    struct CachedFont {
        Font font;
        UniqueFont handle;
    };
    std::vector<CachedFont> m_fonts;
    UniqueMemoryDc m_measuringDc;
    bool m_stackingChanged{false};
    int m_nextId{100};
    HWND m_lastFocus{nullptr};
};

} // namespace platform::win32
