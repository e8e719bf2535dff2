#include "platform/win32/win32_label.h"

#include "core/utf16.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::win32 {

namespace {

constexpr UINT_PTR subclassId = 1;

DWORD staticStyle(const LabelDesign& design) {
    return SS_NOPREFIX | alignmentStyle(design.alignment) | (design.border ? WS_BORDER : 0U);
}

UINT alignmentFlags(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left:
        return DT_LEFT;
    case Alignment::Centre:
        return DT_CENTER;
    case Alignment::Right:
        return DT_RIGHT;
    }
    return DT_LEFT;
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

std::wstring drawnCaption(std::string_view caption) {
    const std::u16string drawn = common::drawnCaption(caption, readingOf, u"\r\n");
    return {drawn.begin(), drawn.end()};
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
    measureFrame();
    setFirstCaption(design.caption);
}

LRESULT CALLBACK Win32Label::subclassProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR data) {
    auto* self = reinterpret_cast<Win32Label*>(data);
    switch (message) {
    case WM_ERASEBKGND:
        // Painting fills the background, so nothing is drawn twice.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        self->paint(dc, paint.rcPaint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SETFONT:
        // The label is measured and painted again by whoever gives it a new font.
        self->m_font = reinterpret_cast<HFONT>(wParam);
        return DefSubclassProc(hwnd, message, wParam, FALSE);
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(hwnd, &client);
        self->paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_NCDESTROY:
        // The subclass goes with the window; left to the system, its record stays behind.
        RemoveWindowSubclass(hwnd, &Win32Label::subclassProcedure, subclassId);
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        if (self->m_decorative) {
            // Drawn by others: its old place and its new one are painted again.
            self->invalidate();
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void Win32Label::measureFrame() {
    // The frame around the client area, which auto-size adds to the text.
    RECT outer{};
    RECT client{};
    GetWindowRect(handle(), &outer);
    GetClientRect(handle(), &client);
    m_frame = {outer.right - outer.left - client.right, outer.bottom - outer.top - client.bottom};
}

SIZE Win32Label::fittedSize() const {
    HDC dc = window().measuringDc();
    const Selection font(dc, m_font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int widest = 0;
    int lines = 0;
    for (std::size_t start = 0; start != std::wstring::npos; ++lines) {
        const std::size_t end = m_drawn.find(L"\r\n", start);
        const std::wstring_view line =
            std::wstring_view(m_drawn).substr(start, end == std::wstring::npos ? end : end - start);
        start = end == std::wstring::npos ? end : end + 2;
        if (line.empty()) {
            continue;
        }
        SIZE extent{};
        GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &extent);
        // A glyph that leans beyond its advance, as italic ones do, would be cut off at the
        // end of the line.
        const std::size_t last = line.find_last_not_of(L'\u200E');
        const UINT code = line[last == std::wstring_view::npos ? line.size() - 1 : last];
        ABC widths{};
        if (GetCharABCWidthsW(dc, code, code, &widths) && widths.abcC < 0) {
            extent.cx -= widths.abcC;
        }
        widest = std::max(widest, static_cast<int>(extent.cx));
    }
    return {widest + m_frame.cx, lines * metrics.tmHeight + m_frame.cy};
}

void Win32Label::showCaption(const std::string& caption) {
    m_drawn = drawnCaption(caption);
    // The caption is the window's text, which screen readers and every other program read
    // (GetWindowText from another process reads the stored text without asking the window). It
    // is stored the way every window stores it, past the STATIC's own handling, which would
    // paint the label at once in its own way.
    DefWindowProcW(handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(toWide(caption).c_str()));
    if (!m_decorative) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, handle(), OBJID_WINDOW, CHILDID_SELF);
    }
    invalidate();
}

void Win32Label::fitToCaption() {
    const SIZE fitted = fittedSize();
    RECT outer{};
    GetWindowRect(handle(), &outer);
    if (fitted.cx == outer.right - outer.left && fitted.cy == outer.bottom - outer.top) {
        return;
    }
    SetWindowPos(handle(), nullptr, 0, 0, fitted.cx, fitted.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The lines move within a new width unless they stand at the left.
    invalidate();
}

void Win32Label::showWidget(bool shown) {
    if (m_decorative) {
        // Drawn by others, who draw it while it is visible.
        invalidate();
        return;
    }
    // Nothing is drawn before the handler returns. Left to itself, the system clears the
    // label's place in its window at once when the label hides, and a label hidden and shown
    // again around a new caption would stand blank until its next paint, once a second. What
    // needs painting is marked for the next paint instead: the label and its frame when it
    // shows, the window beneath it when it hides.
    SetWindowPos(handle(), nullptr, 0, 0, 0, 0,
                 (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE |
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (shown) {
        RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        return;
    }
    const RECT place = rectInParent();
    RedrawWindow(GetParent(handle()), &place, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Label::invalidate() const {
    if (!m_decorative) {
        InvalidateRect(handle(), nullptr, FALSE);
        return;
    }
    RECT area{};
    GetClientRect(handle(), &area);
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
    measureFrame();
    // As it was made: fitted to its caption if so designed, even if its size was frozen since.
    setAutoSize(m_designedAutoSize);
    invalidate();
}

void Win32Label::paint(HDC dc, const RECT& part) const {
    if (transparent()) {
        paintTransparent(dc, part);
        return;
    }
    RECT client{};
    GetClientRect(handle(), &client);
    SetDCBrushColor(dc, *m_background);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    drawText(dc, client);
}

void Win32Label::paintTransparent(HDC dc, const RECT& part) const {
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
    RECT client{};
    GetClientRect(handle(), &client);
    OffsetRect(&client, origin.x, origin.y);
    drawText(dc, client);
}

void Win32Label::drawText(HDC dc, RECT area) const {
    const Selection font(dc, m_font);
    SetTextColor(dc, textColour());
    SetBkMode(dc, TRANSPARENT);
    // Each line as it stands, clipped to the label: no line is broken, however long.
    DrawTextW(dc, m_drawn.c_str(), static_cast<int>(m_drawn.size()), &area,
              DT_NOPREFIX | DT_TOP | alignmentFlags(m_alignment));
}

} // namespace platform::win32
