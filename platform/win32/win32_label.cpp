#include "platform/win32/win32_label.h"

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

namespace platform::win32 {

namespace {

constexpr UINT syncVisibilityMessage = WM_APP + 1;
constexpr UINT_PTR subclassId = 1;

// Lines end at CR LF; a lone LF ends one too.
std::vector<std::wstring> splitLines(const std::wstring& text) {
    std::vector<std::wstring> lines(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') {
            continue;
        }
        if (text[at] == L'\n') {
            lines.emplace_back();
        } else {
            lines.back() += text[at];
        }
    }
    return lines;
}

DWORD staticStyle(const LabelDesign& design) {
    DWORD style = SS_NOPREFIX;
    switch (design.alignment) {
    case Alignment::Left:
        style |= SS_LEFT;
        break;
    case Alignment::Centre:
        style |= SS_CENTER;
        break;
    case Alignment::Right:
        style |= SS_RIGHT;
        break;
    }
    if (design.border) {
        style |= WS_BORDER;
    }
    return style;
}

} // namespace

Win32Label::Win32Label(Win32Window& window, const LabelDesign& design)
    : Win32Control<Label>(
          window, window.createChild(WC_STATICW, L"", staticStyle(design), 0, design.bounds)),
      m_foreground(toColorRef(design.foreground)), m_alignment(design.alignment),
      m_fontDesign(design.font), m_autoSize(design.autoSize) {
    if (design.background) {
        m_background = toColorRef(*design.background);
    }
    m_font = window.font(m_fontDesign);
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    SetWindowSubclass(handle(), &Win32Label::subclassProcedure, subclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    const RECT rect = rectInParent();
    m_size = {rect.right - rect.left, rect.bottom - rect.top};
    measureFont();
    setCaption(design.caption);
}

Win32Label::~Win32Label() {
    RemoveWindowSubclass(handle(), &Win32Label::subclassProcedure, subclassId);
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
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(hwnd, &client);
        self->paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case syncVisibilityMessage:
        self->syncVisibility();
        return 0;
    default:
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
}

void Win32Label::measureFont() {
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
    m_frame = {(outer.right - outer.left) - client.right,
               (outer.bottom - outer.top) - client.bottom};
}

void Win32Label::measure(const std::vector<bool>& lines) {
    HDC dc = window().measuringDc();
    const Selection font(dc, m_font);
    m_widths.resize(m_lines.size(), 0);
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const std::wstring& line = m_lines[index];
        if (!lines.empty() && !lines[index]) {
            continue;
        }
        m_widths[index] = 0;
        if (line.empty()) {
            continue;
        }
        SIZE extent{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        // A glyph that leans beyond its advance, as italic ones do, would be cut off at the
        // end of the line.
        ABC last{};
        const UINT code = line.back();
        if (GetCharABCWidthsW(dc, code, code, &last) && last.abcC < 0) {
            extent.cx -= last.abcC;
        }
        m_widths[index] = extent.cx;
    }
}

SIZE Win32Label::fittedSize() const {
    const int widest = m_widths.empty() ? 0 : *std::max_element(m_widths.begin(), m_widths.end());
    return {widest + m_frame.cx, static_cast<int>(m_lines.size()) * m_lineHeight + m_frame.cy};
}

void Win32Label::setCaption(const std::string& caption) {
    if (caption == m_caption && !caption.empty()) {
        return;
    }
    m_caption = caption;
    const std::wstring text = toWide(caption);
    // The window text is what screen readers read. It is stored the way every window stores
    // it, without the STATIC's own handling, which would repaint all of the label.
    DefWindowProcW(handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));

    std::vector<std::wstring> lines = splitLines(text);
    std::vector<std::size_t> changed;
    const bool sameCount = lines.size() == m_lines.size();
    if (sameCount) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (lines[index] != m_lines[index]) {
                changed.push_back(index);
            }
        }
    }
    m_lines = std::move(lines);
    std::vector<bool> remeasure;
    if (sameCount) {
        remeasure.assign(m_lines.size(), false);
        for (const std::size_t index : changed) {
            remeasure[index] = true;
        }
    }
    measure(remeasure);
    if (m_autoSize) {
        const SIZE fitted = fittedSize();
        if (fitted.cx != m_size.cx || fitted.cy != m_size.cy) {
            resizePixels(fitted.cx, fitted.cy);
            return;
        }
    }
    if (!sameCount) {
        InvalidateRect(handle(), nullptr, FALSE);
        return;
    }
    if (changed.empty()) {
        return;
    }
    RECT dirty = lineRect(changed.front());
    for (const std::size_t index : changed) {
        const RECT line = lineRect(index);
        UnionRect(&dirty, &dirty, &line);
    }
    if (!transparent() && !m_shown && IsWindowVisible(handle())) {
        // Hidden in this handler and still on screen: the usual pair around a caption change.
        // The lines are drawn if the label shows again before the handler returns.
        UnionRect(&m_pendingLines, &m_pendingLines, &dirty);
        return;
    }
    paintLines(dirty);
}

void Win32Label::paintLines(const RECT& lines) {
    if (transparent() || !IsWindowVisible(handle())) {
        InvalidateRect(handle(), &lines, FALSE);
        return;
    }
    // An opaque label draws the lines that changed straight away. Each line is background
    // and glyphs in one operation, so nothing else needs to be painted again, and the tick
    // is spared the round trip through WM_PAINT that would otherwise wake the window once
    // more every second.
    const WindowDc dc(handle());
    paint(dc.get(), lines);
}

void Win32Label::setVisible(bool visible) {
    // A label hidden while its caption changes and shown again in the same handler has
    // nothing to show meanwhile: nothing is painted before the handler returns. The window
    // follows the last setting once it has, so such a pair costs no repaint.
    m_shown = visible;
    if (visible && !IsRectEmpty(&m_pendingLines)) {
        paintLines(m_pendingLines);
        SetRectEmpty(&m_pendingLines);
    }
    if (!m_visibilityQueued) {
        m_visibilityQueued = true;
        PostMessageW(handle(), syncVisibilityMessage, 0, 0);
    }
}

void Win32Label::syncVisibility() {
    m_visibilityQueued = false;
    // Once hidden, the label is painted whole when it shows again.
    SetRectEmpty(&m_pendingLines);
    const bool shown = (GetWindowLongPtrW(handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != m_shown) {
        ShowWindow(handle(), m_shown ? SW_SHOWNA : SW_HIDE);
    }
}

void Win32Label::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) {
        fit();
    }
}

void Win32Label::setLabelFor(Control& control) {
    if (auto* named = dynamic_cast<ChildControl*>(&control)) {
        window().nameBy(*this, *named);
    }
}

void Win32Label::fit() {
    const SIZE fitted = fittedSize();
    resizePixels(fitted.cx, fitted.cy);
}

void Win32Label::resizePixels(int width, int height) {
    m_size = {width, height};
    SetWindowPos(handle(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The lines move within a new width unless they stand at the left.
    InvalidateRect(handle(), nullptr, FALSE);
}

void Win32Label::rescale(double factor) {
    ChildControl::rescale(factor);
    m_font = window().font(m_fontDesign);
    SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    const RECT rect = rectInParent();
    m_size = {rect.right - rect.left, rect.bottom - rect.top};
    measureFont();
    measure({});
    if (m_autoSize) {
        fit();
    }
    InvalidateRect(handle(), nullptr, FALSE);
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
    SetTextColor(dc, m_foreground);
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
    FillRect(memory.get(), &part, window().backgroundBrush());
    window().paintTransparentLabels(memory.get(), handle(), part);
    SetViewportOrgEx(memory.get(), 0, 0, nullptr);
    BitBlt(dc, part.left, part.top, width, height, memory.get(), 0, 0, SRCCOPY);
}

void Win32Label::drawCaption(HDC dc, POINT origin) const {
    const Selection font(dc, m_font);
    SetTextColor(dc, m_foreground);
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
