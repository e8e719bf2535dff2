#pragma once

#include "platform/common/label_base.h"
#include "platform/win32/win32_control.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win32 {

// A caption line as the label draws it: in the German reading order, with a left-to-right
// mark after each run of a right-to-left script ("der 11. أكتوبر 2003" keeps the year last).
std::wstring drawnLine(std::string_view line);

// A label: a real STATIC control, whose window text is its caption, what screen readers and
// other programs read. It is painted by the binding line by line. Only the lines whose text
// changed are repainted, each in one operation with its background, so a countdown that
// changes every second neither flickers nor redraws what stayed the same.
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
    void takeLines(common::CaptionChange& change) override;
    bool fitToLines() override;
    void repaint(const common::CaptionChange& change) override;
    void postVisibilitySync() override;
    void showWidget(bool shown) override;

    void paint(HDC dc, const RECT& part);
    void paintOpaque(HDC dc, const RECT& part);
    void paintTransparent(HDC dc, const RECT& part);
    void measureFontAndSize();
    void measure(std::size_t index);
    RECT lineRect(std::size_t index) const;
    int lineLeft(std::size_t index, const RECT& line) const;
    // Marks a part of the label, or all of it, to be painted again.
    void invalidate(const RECT* part);
    COLORREF textColour() const;

    std::vector<std::wstring> m_lines; // as drawn
    std::vector<int> m_widths;         // of each line, in pixels
    std::optional<COLORREF> m_background;
    std::optional<COLORREF> m_foreground; // none: the system's
    bool m_decorative;
    bool m_designedAutoSize;
    Alignment m_alignment;
    HFONT m_font{nullptr};
    int m_lineHeight{0};
    SIZE m_frame{0, 0}; // the border around the client area
    SIZE m_size{0, 0};  // the label's size, as last set
    const ChildControl* m_names{nullptr};
};

} // namespace platform::win32
