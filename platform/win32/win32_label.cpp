#include "platform/win32/win32_label.h"

#include "core/utf16.h"
#include "platform/common/reading_order.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::win32 {

namespace {

constexpr UINT syncVisibilityMessage = WM_APP + 1;
constexpr UINT_PTR subclassId = 1;

DWORD staticStyle(const LabelDesign& design) {
    return SS_NOPREFIX | alignmentStyle(design.alignment) | (design.border ? WS_BORDER : 0U);
}

common::Reading readingOf(char32_t code) {
    std::u16string units;
    core::appendUtf16(units, code);
    const auto* text = reinterpret_cast<const wchar_t*>(units.c_str());
    const auto length = static_cast<int>(units.size());
    WORD type2[2]{};
    WORD type3[2]{};
    if (!GetStringTypeW(CT_CTYPE2, text, length, type2) ||
        !GetStringTypeW(CT_CTYPE3, text, length, type3)) {
        return common::Reading::Neutral;
    }
    if (type3[0] & C3_NONSPACING) {
        return common::Reading::Attached;
    }
    switch (type2[0]) {
    case C2_LEFTTORIGHT:
    case C2_EUROPENUMBER:
        return common::Reading::LeftToRight;
    case C2_RIGHTTOLEFT:
        return common::Reading::RightToLeft;
    default:
        return common::Reading::Neutral;
    }
}

} // namespace

std::wstring drawnLine(std::string_view line) {
    const common::DrawnText drawn = common::drawnText(line, readingOf);
    return {drawn.text.begin(), drawn.text.end()};
}

Win32Label::Win32Label(Win32Window& window, const LabelDesign& design)
    : Win32Control<common::LabelBase>(
          window, window.createChild(WC_STATICW, L"", staticStyle(design), 0, design.bounds),
          design.bounds, design.autoSize),
      m_decorative(design.decorative), m_designedAutoSize(design.autoSize),
      m_alignment(design.alignment) {
    if (design.background) {
        m_background = toColorRef(*design.background);
    }
    if (design.foreground) {
        m_foreground = toColorRef(*design.foreground);
    }
    if (m_decorative) {
        // The window has not been shown yet: the label never shows up on the screen.
        ShowWindow(handle(), SW_HIDE);
    }
    SetWindowSubclass(handle(), &Win32Label::subclassProcedure, subclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    setFont(design.font);
    measureFontAndSize();
    setCaption(design.caption);
}

LRESULT CALLBACK Win32Label::subclassProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR data) {
    auto* self = reinterpret_cast<Win32Label*>(data);
    switch (message) {
    case WM_ERASEBKGND:
        // Painting fills the background with the text, so nothing is drawn twice.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        self->paint(dc, paint.rcPaint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SETFONT:
        // Painted with the font the lines were measured in: the label repaints itself once it
        // has measured them anew.
        self->m_font = reinterpret_cast<HFONT>(wParam);
        return DefSubclassProc(hwnd, message, wParam, FALSE);
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(hwnd, &client);
        self->paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case syncVisibilityMessage:
        self->syncVisibility();
        return 0;
    case WM_NCDESTROY:
        // The subclass goes with the window; left to the system, its record stays behind.
        RemoveWindowSubclass(hwnd, &Win32Label::subclassProcedure, subclassId);
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        if (self->m_decorative) {
            // Drawn by others: its old place and its new one are painted again.
            self->invalidate(nullptr);
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void Win32Label::measureFontAndSize() {
    HDC dc = window().measuringDc();
    const Selection font(dc, m_font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m_lineHeight = metrics.tmHeight;
    // The frame around the client area, which auto-size adds to the text.
    RECT outer{};
    RECT client{};
    GetWindowRect(handle(), &outer);
    GetClientRect(handle(), &client);
    m_size = {outer.right - outer.left, outer.bottom - outer.top};
    m_frame = {m_size.cx - client.right, m_size.cy - client.bottom};
}

void Win32Label::measure(std::size_t index) {
    HDC dc = window().measuringDc();
    const Selection font(dc, m_font);
    const std::wstring& line = m_lines[index];
    m_widths[index] = 0;
    if (line.empty()) {
        return;
    }
    SIZE extent{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    // A glyph that leans beyond its advance, as italic ones do, would be cut off at the end of
    // the line.
    ABC last{};
    const std::size_t end = line.find_last_not_of(L'\u200E');
    const UINT code = line[end == std::wstring::npos ? line.size() - 1 : end];
    if (GetCharABCWidthsW(dc, code, code, &last) && last.abcC < 0) {
        extent.cx -= last.abcC;
    }
    m_widths[index] = extent.cx;
}

SIZE Win32Label::fittedSize() const {
    const int widest = m_widths.empty() ? 0 : *std::max_element(m_widths.begin(), m_widths.end());
    return {widest + m_frame.cx, static_cast<int>(m_lines.size()) * m_lineHeight + m_frame.cy};
}

void Win32Label::takeLines(common::CaptionChange& change) {
    // The caption is the window's text, which screen readers and every other program read
    // (GetWindowText from another process reads the stored text without asking the window). It
    // is stored the way every window stores it, past the STATIC's own handling, which would
    // repaint all of the label.
    DefWindowProcW(handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(toWide(caption()).c_str()));
    if (!m_decorative) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, handle(), OBJID_WINDOW, CHILDID_SELF);
    }
    if (change.whole) {
        m_lines.clear();
        for (const std::string& line : lineTexts()) {
            m_lines.push_back(drawnLine(line));
        }
        m_widths.assign(m_lines.size(), 0);
        for (std::size_t index = 0; index < m_lines.size(); ++index) {
            measure(index);
        }
        return;
    }
    for (const common::LineChange& changed : change.lines) {
        m_lines[changed.line] = drawnLine(lineTexts()[changed.line]);
        measure(changed.line);
    }
}

bool Win32Label::fitToLines() {
    const SIZE fitted = fittedSize();
    if (fitted.cx == m_size.cx && fitted.cy == m_size.cy) {
        return false;
    }
    m_size = fitted;
    SetWindowPos(handle(), nullptr, 0, 0, fitted.cx, fitted.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The lines move within a new width unless they stand at the left.
    invalidate(nullptr);
    return true;
}

void Win32Label::repaint(const common::CaptionChange& change) {
    if (change.whole) {
        invalidate(nullptr);
        return;
    }
    RECT dirty = lineRect(change.lines.front().line);
    for (const common::LineChange& changed : change.lines) {
        const RECT line = lineRect(changed.line);
        UnionRect(&dirty, &dirty, &line);
    }
    if (transparent() || !IsWindowVisible(handle())) {
        invalidate(&dirty);
        return;
    }
    // An opaque label draws the lines that changed straight away. Each line is background
    // and glyphs in one operation, so nothing else needs to be painted again, and the tick
    // is spared the round trip through WM_PAINT that would otherwise wake the window once
    // more every second.
    const WindowDc dc(handle());
    paint(dc.get(), dirty);
}

void Win32Label::postVisibilitySync() {
    PostMessageW(handle(), syncVisibilityMessage, 0, 0);
}

void Win32Label::showWidget(bool shown) {
    if (m_decorative) {
        // Drawn by others, who draw it while it is visible.
        invalidate(nullptr);
        return;
    }
    ShowWindow(handle(), shown ? SW_SHOWNA : SW_HIDE);
}

void Win32Label::invalidate(const RECT* part) {
    if (!m_decorative) {
        InvalidateRect(handle(), part, FALSE);
        return;
    }
    RECT area{};
    if (part) {
        area = *part;
    } else {
        GetClientRect(handle(), &area);
    }
    HWND parent = GetParent(handle());
    MapWindowPoints(handle(), parent, reinterpret_cast<POINT*>(&area), 2);
    RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

COLORREF Win32Label::textColour() const {
    // Read at each paint, so that the label follows a change of the colour scheme.
    return m_foreground ? *m_foreground : GetSysColor(COLOR_WINDOWTEXT);
}

void Win32Label::setLabelFor(Control& control) {
    if (auto* named = dynamic_cast<ChildControl*>(&control)) {
        m_names = named;
        named->takeName(toWide(caption()));
    }
}

void Win32Label::rescale() {
    ChildControl::rescale();
    measureFontAndSize();
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        measure(index);
    }
    // As it was made: fitted to its caption if so designed, even if its size was frozen since.
    setAutoSize(m_designedAutoSize);
    invalidate(nullptr);
}

RECT Win32Label::lineRect(std::size_t index) const {
    RECT client{};
    GetClientRect(handle(), &client);
    const int top = static_cast<int>(index) * m_lineHeight;
    return {client.left, top, client.right, top + m_lineHeight};
}

int Win32Label::lineLeft(std::size_t index, const RECT& line) const {
    const int width = m_widths[index];
    switch (m_alignment) {
    case Alignment::Left:
        break;
    case Alignment::Centre:
        return line.left + (line.right - line.left - width) / 2;
    case Alignment::Right:
        return line.right - width;
    }
    return line.left;
}

void Win32Label::paint(HDC dc, const RECT& part) {
    if (transparent()) {
        paintTransparent(dc, part);
    } else {
        paintOpaque(dc, part);
    }
}

void Win32Label::paintOpaque(HDC dc, const RECT& part) {
    const Selection font(dc, m_font);
    SetTextColor(dc, textColour());
    SetBkColor(dc, *m_background);
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    RECT client{};
    GetClientRect(handle(), &client);
    int bottom = client.top;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const RECT line = lineRect(index);
        bottom = line.bottom;
        RECT visible{};
        if (!IntersectRect(&visible, &line, &part) || !RectVisible(dc, &line)) {
            continue;
        }
        // Background and glyphs in one operation: the line never shows half drawn.
        ExtTextOutW(dc, lineLeft(index, line), line.top, ETO_OPAQUE | ETO_CLIPPED, &line,
                    m_lines[index].c_str(), static_cast<UINT>(m_lines[index].size()), nullptr);
    }
    const RECT rest{client.left, bottom, client.right, client.bottom};
    RECT visible{};
    if (IntersectRect(&visible, &rest, &part)) {
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &visible, L"", 0, nullptr);
    }
}

void Win32Label::paintTransparent(HDC dc, const RECT& part) {
    // The window's background and every transparent label over this part are drawn into a
    // bitmap first, then onto the screen at once: text drawn over itself again would grow
    // bolder with each repaint, and a repaint in steps would flicker.
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const UniqueMemoryDc memory(CreateCompatibleDC(dc));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    if (!memory || !bitmap) {
        return;
    }
    const Selection selected(memory.get(), bitmap.get());
    SetViewportOrgEx(memory.get(), -part.left, -part.top, nullptr);
    // The dialog's own background, as the dialog manager paints it.
    FillRect(memory.get(), &part, GetSysColorBrush(COLOR_BTNFACE));
    window().paintTransparentLabels(memory.get(), handle(), part);
    SetViewportOrgEx(memory.get(), 0, 0, nullptr);
    BitBlt(dc, part.left, part.top, width, height, memory.get(), 0, 0, SRCCOPY);
}

void Win32Label::drawCaption(HDC dc, POINT origin) const {
    const Selection font(dc, m_font);
    SetTextColor(dc, textColour());
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    RECT client{};
    GetClientRect(handle(), &client);
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        RECT line = lineRect(index);
        IntersectRect(&line, &line, &client);
        OffsetRect(&line, origin.x, origin.y);
        ExtTextOutW(dc, lineLeft(index, line), line.top, ETO_CLIPPED, &line, m_lines[index].c_str(),
                    static_cast<UINT>(m_lines[index].size()), nullptr);
    }
}

} // namespace platform::win32
