#pragma once

#include "platform/common/label_base.h"
#include "platform/win32/win32_control.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// A caption as the label draws it: each line in the German reading order, with a left-to-right
// mark after each run of a right-to-left script ("der 11. أكتوبر 2003" keeps the year last),
// the lines joined by CR LF.
std::wstring drawnCaption(std::string_view caption);

// A label: a real STATIC control, whose window text is its caption, what screen readers and
// other programs read. It paints itself in WM_PAINT with the system's DrawText, the whole
// label at once: the STATIC's own painting breaks a line too long for a centred label, which
// the design has clipped instead.
//
// A decorative label keeps its window hidden, since screen readers would read any window on
// the screen; its window and the labels it lies under draw it instead, as transparent labels
// draw each other. Decorative labels are transparent.
class Win32Label final : public Win32Control<common::LabelBase> {
public:
    Win32Label(Win32Window& window, const LabelDesign& design);

    void setLabelFor(Control& control) override;
    // The control this label names, if any.
    const ChildControl* names() const { return m_names; }

    bool transparent() const { return !m_background.has_value(); }
    // Draws the caption without background, the top left corner of its client area at origin.
    void drawCaption(HDC dc, POINT origin) const;
    // The size in pixels that shows every line in full.
    SIZE fittedSize() const;
    void rescale() override;

private:
    static LRESULT CALLBACK subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR id, DWORD_PTR data);
    void showCaption(const std::string& caption) override;
    void fitToCaption() override;
    void showWidget(bool shown) override;

    void paint(HDC dc, const RECT& part) const;
    void paintTransparent(HDC dc, const RECT& part) const;
    void drawText(HDC dc, RECT area) const;
    void measureFrame();
    // Marks the whole label to be painted again.
    void invalidate() const;
    COLORREF textColour() const;

    std::wstring m_drawn; // the caption as drawn
    std::optional<COLORREF> m_background;
    std::optional<COLORREF> m_foreground; // none: the system's
    bool m_decorative;
    bool m_designedAutoSize;
    Alignment m_alignment;
    HFONT m_font{nullptr};
    SIZE m_frame{0, 0}; // the border around the client area
    const ChildControl* m_names{nullptr};
};

} // namespace platform::win32
