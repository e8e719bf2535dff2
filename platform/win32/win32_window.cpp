#include "platform/win32/win32_window.h"

#include "platform/win32/win32_button.h"
#include "platform/win32/win32_calendar.h"
#include "platform/win32/win32_label.h"
#include "platform/win32/win32_text_box.h"
#include "resources/resource_ids.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::win32 {

namespace {

bool sameFont(const Font& a, const Font& b) {
    return a.family == b.family && a.points == b.points && a.bold == b.bold && a.italic == b.italic;
}

bool faceIs(HDC dc, HFONT font, const std::wstring& face) {
    const Selection selected(dc, font);
    wchar_t actual[LF_FACESIZE]{};
    GetTextFaceW(dc, LF_FACESIZE, actual);
    return lstrcmpiW(actual, face.c_str()) == 0;
}

UniqueFont makeFont(HDC dc, const Font& font, const common::Twips& twips) {
    // "MS Sans Serif" is a bitmap font of a few fixed sizes; its TrueType successor has the
    // same design and draws it crisply at any size and resolution. Where it is missing the
    // named face serves.
    std::vector<std::wstring> faces;
    if (lstrcmpiW(toWide(font.family).c_str(), L"MS Sans Serif") == 0) {
        faces.emplace_back(L"Microsoft Sans Serif");
    }
    faces.push_back(toWide(font.family));
    UniqueFont result;
    for (const std::wstring& face : faces) {
        LOGFONTW description{};
        description.lfHeight = -twips.fontPixels(font.points);
        description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
        description.lfItalic = font.italic ? TRUE : FALSE;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfOutPrecision = OUT_TT_PRECIS;
        description.lfQuality = DEFAULT_QUALITY;
        lstrcpynW(description.lfFaceName, face.c_str(), LF_FACESIZE);
        result.reset(CreateFontIndirectW(&description));
        if (result && faceIs(dc, result.get(), face)) {
            break;
        }
    }
    return result;
}

// The window's outer rectangle around a client rectangle, with the frame its styles give it.
void adjustFrame(HWND window, RECT& rect, UINT dpi) {
    AdjustWindowRectExForDpi(&rect, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
}

// Moves a window just as far as it must to lie wholly in the work area of its screen, as the
// dialog manager does with a dialog at the size its template gives (and DM_REPOSITION, which Wine
// does not implement, after a dialog grew). Where it is larger, its top left shows.
void keepOnScreen(HWND window) {
    MONITORINFO screen{};
    screen.cbSize = sizeof(screen);
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &screen)) {
        return;
    }
    const RECT& work = screen.rcWork;
    RECT rect{};
    GetWindowRect(window, &rect);
    const LONG left =
        std::max(std::min(rect.left, work.right - (rect.right - rect.left)), work.left);
    const LONG top = std::max(std::min(rect.top, work.bottom - (rect.bottom - rect.top)), work.top);
    if (left != rect.left || top != rect.top) {
        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

UniqueIcon loadProgramIcon(int metric, unsigned dpi) {
    const int size = GetSystemMetricsForDpi(metric, dpi);
    return UniqueIcon(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(HARRWERK_ICON),
                                      IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

} // namespace

Win32Window::Win32Window(const WindowDesign& design, std::optional<double> twipsPerPixel)
    : WindowBase(twipsPerPixel ? common::Twips(*twipsPerPixel)
                               : common::Twips::ofDpi(GetDpiForSystem())),
      m_design(design), m_fixedScale(twipsPerPixel.has_value()),
      m_measuringDc(CreateCompatibleDC(nullptr)) {
    // A fixed border: a caption, no sizing frame, no minimise or maximise button. The system
    // menu brings the close box with it. A tool window has a narrow caption and no taskbar
    // entry. A window that serves another is a pop-up owned by it, as a dialog is: it stays
    // above that window, and a window manager under Wine sees a dialog of that window, which
    // takes the focus as it opens (otherwise the focus would go nowhere as the main window
    // hides).
    struct alignas(DWORD) Template {
        DLGTEMPLATE dialog;
        WORD menu;
        WORD windowClass;
        WORD title;
    } layout{};
    const bool serves = common::isDialog(design);
    layout.dialog.style = WS_CAPTION | WS_CLIPCHILDREN | (design.closeBox ? WS_SYSMENU : 0U) |
                          (serves ? WS_POPUP : 0U);
    layout.dialog.dwExtendedStyle = serves ? WS_EX_TOOLWINDOW : static_cast<DWORD>(WS_EX_APPWINDOW);
    // The system chooses the position. A window of its own is placed as any new one is
    // (CW_USEDEFAULT, which the template writes as SHRT_MIN). A dialog's template position
    // counts from the top left of its owner's client area, and 0, 0 puts its client area
    // there: over its owner, on its owner's screen (CW_USEDEFAULT would put a pop-up in the
    // corner of the primary screen). The template holds no size: the client area is set in
    // pixels below, at the resolution of the window's screen.
    const auto* owner = serves ? static_cast<const Win32Window*>(WindowBase::owner()) : nullptr;
    if (!owner) {
        layout.dialog.x = SHRT_MIN;
    }
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &layout.dialog,
                               owner ? owner->handle() : nullptr, &Win32Window::dialogProcedure,
                               reinterpret_cast<LPARAM>(this));
    if (!m_handle) {
        return;
    }
    SetWindowTextW(handle(), toWide(design.caption).c_str());
    const UINT dpi = GetDpiForWindow(handle());
    if (!m_fixedScale && dpi > 0) {
        setTwips(common::Twips::ofDpi(dpi));
    }
    RECT frame{0, 0, twips().toPixels(design.clientWidth), twips().toPixels(design.clientHeight)};
    adjustFrame(handle(), frame, twips().dpi());
    SetWindowPos(handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (owner) {
        keepOnScreen(handle());
    }
    if (design.closeBox) {
        // Like a dialog's: only Move and Close, since the window can be neither sized nor
        // minimised.
        if (HMENU menu = GetSystemMenu(handle(), FALSE)) {
            for (const UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) {
                DeleteMenu(menu, command, MF_BYCOMMAND);
            }
        }
    }
    setIcons();
}

Win32Window::~Win32Window() {
    if (m_handle) {
        // Messages that arrive while the window goes find no object behind it.
        SetWindowLongPtrW(handle(), DWLP_USER, 0);
        ShowWindow(handle(), SW_HIDE);
    }
}

INT_PTR CALLBACK Win32Window::dialogProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        reinterpret_cast<Win32Window*>(lParam)->m_handle.reset(hwnd);
        return FALSE; // the focus is the window's to give once it is shown
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    return self ? self->handleMessage(hwnd, message, wParam, lParam) : FALSE;
}

// What is not handled here (FALSE) the dialog manager does: the focus kept and given back as
// the window is deactivated and activated, the default button, the background.
INT_PTR Win32Window::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY:
        OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return FALSE;
    case WM_CLOSE:
        // The close box, Alt+F4, the system menu and the task manager all end here; they pass
        // through the same question as the program's own button.
        unload();
        return TRUE;
    case WM_QUERYENDSESSION:
        // Logging off or shutting down closes the window as any other way does, through the
        // question, and "Nein" keeps the session; only a critical end, which cannot be refused,
        // is not asked about. (Left to the dialog manager, the session would end unasked.)
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT,
                          (lParam & ENDSESSION_CRITICAL) != 0 || endSession() ? TRUE : FALSE);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            activated();
        }
        return FALSE;
    case WM_PAINT:
        OnPaint(hwnd);
        return TRUE;
    case WM_SYSCOLORCHANGE:
        OnSysColorChange(hwnd);
        return TRUE;
    case WM_SETTINGCHANGE:
        // Sent to every top-level window; "intl" names a change of the regional settings.
        if (lParam != 0 && lstrcmpiW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0 &&
            m_onRegionalSettingsChanged) {
            m_onRegionalSettingsChanged();
        }
        return FALSE;
    case WM_DPICHANGED:
        // Handled here, the dialog manager's own scaling of dialogs stays out of it.
        OnDpiChanged(hwnd, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

template <typename ControlType, typename Design>
ControlType& Win32Window::add(const Design& design) {
    auto control = std::make_unique<ControlType>(*this, design);
    ControlType& result = *control;
    m_controls.push_back(std::move(control));
    return result;
}

Label& Win32Window::addLabel(const LabelDesign& design) {
    Win32Label& label = add<Win32Label>(design);
    m_labels.push_back(&label);
    return label;
}

Button& Win32Window::addButton(const ButtonDesign& design) {
    Win32Button& button = add<Win32Button>(design);
    keepButton(button);
    return button;
}

TextBox& Win32Window::addTextBox(const TextBoxDesign& design) {
    return add<Win32TextBox>(design);
}

Calendar& Win32Window::addCalendar(const CalendarDesign& design) {
    return add<Win32Calendar>(design);
}

HWND Win32Window::createChild(const wchar_t* className, const std::wstring& text, DWORD style,
                              DWORD extendedStyle, const Bounds& bounds, int id) {
    if (id == 0) {
        id = m_nextId++;
    }
    const common::PixelBounds pixels = twips().toPixels(bounds);
    return CreateWindowExW(
        extendedStyle, className, text.c_str(), style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
        pixels.left, pixels.top, pixels.width, pixels.height, handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

HFONT Win32Window::font(const Font& font) {
    for (const CachedFont& cached : m_fonts) {
        if (sameFont(cached.font, font)) {
            return cached.handle.get();
        }
    }
    m_fonts.push_back({font, makeFont(measuringDc(), font, twips())});
    return m_fonts.back().handle.get();
}

HFONT Win32Window::windowFont() {
    if (m_design.font) {
        return font(*m_design.font);
    }
    // Without a font of its own the window uses the system's font for dialogs.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                               twips().dpi());
    Font system{fromWide(metrics.lfMessageFont.lfFaceName),
                std::abs(metrics.lfMessageFont.lfHeight) * 72.0 / twips().dpi(), false, false};
    return font(system);
}

void Win32Window::setIcons() {
    if (!m_design.programIcon) {
        return;
    }
    m_bigIcon = loadProgramIcon(SM_CXICON, twips().dpi());
    m_smallIcon = loadProgramIcon(SM_CXSMICON, twips().dpi());
    SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon.get()));
    SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon.get()));
}

void Win32Window::restack() {
    // Tab visits the controls in the order of the windows' stacking, so the controls that take
    // the focus stand in the order they were added. A label that names a control stands just
    // before it, where screen readers look for a field's name; the other labels lie below all
    // controls, as a design's labels lie below its buttons where they overlap.
    std::vector<HWND> order;
    for (const auto& child : m_controls) {
        if (!child->takesFocus()) {
            continue;
        }
        for (const Win32Label* label : m_labels) {
            if (label->names() == child.get()) {
                order.push_back(label->handle());
            }
        }
        order.push_back(child->handle());
    }
    for (const Win32Label* label : m_labels) {
        if (std::find(order.begin(), order.end(), label->handle()) == order.end()) {
            order.push_back(label->handle());
        }
    }
    HWND after = HWND_TOP;
    for (HWND child : order) {
        SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = child;
    }
}

void Win32Window::paintTransparentLabels(HDC dc, HWND target, const RECT& part) const {
    for (const Win32Label* label : m_labels) {
        if (!label->transparent() || !label->isVisible()) {
            continue;
        }
        // Where the label's client area lies, in the target's client coordinates.
        RECT client{};
        GetClientRect(label->handle(), &client);
        MapWindowPoints(label->handle(), target, reinterpret_cast<POINT*>(&client), 2);
        RECT overlap{};
        if (IntersectRect(&overlap, &client, &part)) {
            label->drawCaption(dc, {client.left, client.top});
        }
    }
}

void Win32Window::show() {
    restack();
    ShowWindow(handle(), SW_SHOW);
    SetForegroundWindow(handle());
}

void Win32Window::hide() {
    ShowWindow(handle(), SW_HIDE);
}

bool Win32Window::isVisible() const {
    return IsWindowVisible(handle()) != FALSE;
}

std::string Win32Window::caption() const {
    return windowText(handle());
}

int Win32Window::clientPixelWidth() const {
    RECT client{};
    GetClientRect(handle(), &client);
    return client.right - client.left;
}

int Win32Window::framePixelWidth() const {
    RECT outer{};
    GetWindowRect(handle(), &outer);
    return outer.right - outer.left - clientPixelWidth();
}

void Win32Window::setClientPixelWidth(int pixels) {
    RECT outer{};
    GetWindowRect(handle(), &outer);
    SetWindowPos(handle(), nullptr, 0, 0, pixels + framePixelWidth(), outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::focus(HWND control) {
    // The dialog manager draws the default button anew when the focus moves by Tab or by
    // WM_NEXTDLGCTL; a control that took the focus by a click tells it the same way.
    SendMessageW(handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void Win32Window::OnCommand(int id, HWND control, UINT code) {
    if (code == BN_SETFOCUS || code == EN_SETFOCUS) {
        focus(control);
        return;
    }
    // A click, an access key, Enter (the default button's identifier) and Esc (IDCANCEL, the
    // cancel button's) all arrive as the button's command.
    if (code != BN_CLICKED) {
        return;
    }
    for (common::ButtonBase* button : buttons()) {
        HWND buttonHandle = static_cast<Win32Button*>(button)->handle();
        if (GetDlgCtrlID(buttonHandle) == id && IsWindowEnabled(buttonHandle)) {
            // The handler may unload and destroy this window; nothing here is touched after it.
            button->clicked();
            return;
        }
    }
}

void Win32Window::OnNotify(const NMHDR& notification) {
    if (notification.code == NM_SETFOCUS) {
        focus(notification.hwndFrom);
    }
    for (const auto& child : m_controls) {
        if (child->handle() == notification.hwndFrom) {
            child->notified(notification.code);
        }
    }
}

void Win32Window::OnPaint(HWND hwnd) {
    // The dialog manager erased the background before this. Decorative labels have no window on
    // the screen: where no other label lies above them, the window draws them.
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    paintTransparentLabels(dc, hwnd, paint.rcPaint);
    EndPaint(hwnd, &paint);
}

void Win32Window::OnSysColorChange(HWND hwnd) {
    // The user changed the colour scheme. The common controls learn of it only from their
    // parent; the labels read the system's colours as they paint.
    for (const auto& child : m_controls) {
        SendMessageW(child->handle(), WM_SYSCOLORCHANGE, 0, 0);
    }
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Window::OnDpiChanged(HWND hwnd, UINT dpi, const RECT& suggested) {
    if (m_fixedScale || dpi == twips().dpi()) {
        return;
    }
    // The window is made anew at the new resolution, in place: its design in twips gives every
    // size once more, and its owner lays it out again. What a start there gives, pixel for
    // pixel; scaling the old pixels would round twice.
    setTwips(common::Twips::ofDpi(dpi));
    // The controls take their new fonts before the old ones go.
    std::vector<CachedFont> oldFonts = std::move(m_fonts);
    m_fonts.clear();
    for (const auto& child : m_controls) {
        child->rescale();
    }
    oldFonts.clear();
    RECT frame{0, 0, twips().toPixels(m_design.clientWidth),
               twips().toPixels(m_design.clientHeight)};
    adjustFrame(hwnd, frame, dpi);
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    setIcons();
    rescaled();
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace platform::win32
