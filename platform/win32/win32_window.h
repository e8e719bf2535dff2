#pragma once

#include "platform/common/window_base.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_units.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::win32 {

class ChildControl;
class Win32Label;

// A top-level window of the program: the main window or the settings dialog. Both are windows
// of the system's dialog class, made from a template in memory, and their controls are the
// system's own (STATIC, BUTTON, EDIT, the month calendar). So the dialog manager gives them
// what a dialog has: Tab, Enter on the default button, Esc on the cancel button, access keys
// (through IsDialogMessage in the message loop), the focus kept while the window is inactive,
// the default button's look, and the dialog role for screen readers.
class Win32Window final : public common::WindowBase {
public:
    // twipsPerPixel: a fixed resolution, or nothing for the screen's own.
    Win32Window(const WindowDesign& design, std::optional<double> twipsPerPixel);
    ~Win32Window() override;

    Label& addLabel(const LabelDesign& design) override;
    Button& addButton(const ButtonDesign& design) override;
    TextBox& addTextBox(const TextBoxDesign& design) override;
    Calendar& addCalendar(const CalendarDesign& design) override;

    void show() override;
    void hide() override;
    bool isVisible() const override;
    std::string caption() const override;

    HWND handle() const { return m_handle.get(); }

    // The system told the window that the user changed the regional settings.
    void setOnRegionalSettingsChanged(std::function<void()> handler) {
        m_onRegionalSettingsChanged = std::move(handler);
    }

    // For the controls. id: the control's identifier, or 0 for the next free one.
    HWND createChild(const wchar_t* className, const std::wstring& text, DWORD style,
                     DWORD extendedStyle, const Bounds& bounds, int id = 0);
    HFONT font(const Font& font);
    HFONT windowFont();
    // A device context for measuring text in the window's fonts, which needs no window.
    HDC measuringDc() const { return m_measuringDc.get(); }
    // Moves the focus as Tab would, so that the dialog manager draws the default button anew.
    void focus(HWND control);
    // Paints the transparent labels that lie under a part of the target (one of them, or the
    // window itself), in the order they were added, so that labels drawn over each other look
    // the same whichever repaints.
    void paintTransparentLabels(HDC dc, HWND target, const RECT& part) const;

private:
    static INT_PTR CALLBACK dialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void OnCommand(int id, HWND control, UINT code);
    void OnNotify(const NMHDR& notification);
    void OnPaint(HWND hwnd);
    void OnSysColorChange(HWND hwnd);
    void OnDpiChanged(HWND hwnd, UINT dpi, const RECT& suggested);

    template <typename Control, typename Design> Control& add(const Design& design);
    int clientPixelWidth() const override;
    int framePixelWidth() const override;
    void setClientPixelWidth(int pixels) override;
    void restack();
    void setIcons();

    WindowDesign m_design;
    bool m_fixedScale;
    std::vector<std::unique_ptr<ChildControl>> m_controls; // in the order added
    std::vector<Win32Label*> m_labels;
    struct CachedFont {
        Font font;
        UniqueFont handle;
    };
    std::vector<CachedFont> m_fonts;
    UniqueMemoryDc m_measuringDc;
    UniqueIcon m_bigIcon;
    UniqueIcon m_smallIcon;
    int m_nextId{100};
    std::function<void()> m_onRegionalSettingsChanged;
    // Destroyed first: the child windows go with it, before the control objects that subclass
    // them and the fonts they use.
    UniqueWindow m_handle;
};

} // namespace platform::win32
