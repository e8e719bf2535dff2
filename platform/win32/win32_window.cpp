#include "platform/win32/win32_window.h"

#include "platform/win32/dialog_accessible.h"
#include "platform/win32/win32_button.h"
#include "platform/win32/win32_calendar.h"
#include "platform/win32/win32_label.h"
#include "platform/win32/win32_text_box.h"
#include "resources/resource_ids.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

namespace platform::win32 {

namespace {

constexpr wchar_t windowClassName[] = L"Harrwerk.Window";

// All windows of the program live on its one thread.
HWND lastActiveWindow = nullptr;

ATOM registerWindowClass(WNDPROC procedure) {
    static const ATOM atom = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = windowClassName;
        return RegisterClassExW(&windowClass);
    }();
    return atom;
}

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
      m_design(design), m_fixedScale(twipsPerPixel.has_value()) {
    const ATOM windowClass = registerWindowClass(&Win32Window::windowProcedure);
    // A fixed border: a caption, no sizing frame, no minimise or maximise button. The system
    // menu brings the close box with it.
    m_style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (design.closeBox) {
        m_style |= WS_SYSMENU;
    }
    m_extendedStyle = WS_EX_CONTROLPARENT;
    if (common::isDialog(design)) {
        // A tool window has a narrow caption and no taskbar entry.
        m_extendedStyle |= WS_EX_TOOLWINDOW;
    } else {
        m_extendedStyle |= WS_EX_APPWINDOW;
    }
    RECT frame{0, 0, twips().toPixels(design.clientWidth), twips().toPixels(design.clientHeight)};
    AdjustWindowRectExForDpi(&frame, m_style, FALSE, m_extendedStyle, twips().dpi());
    // CW_USEDEFAULT lets the system choose the position, as it does for any new window.
    CreateWindowExW(m_extendedStyle, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)),
                    toWide(design.caption).c_str(), m_style, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!m_handle) {
        return;
    }
    // The system placed the window on a screen; its resolution is the one that counts.
    const UINT dpi = GetDpiForWindow(handle());
    if (!m_fixedScale && dpi > 0 && dpi != twips().dpi()) {
        setTwips(common::Twips::ofDpi(dpi));
        frame = {0, 0, twips().toPixels(design.clientWidth), twips().toPixels(design.clientHeight)};
        AdjustWindowRectExForDpi(&frame, m_style, FALSE, m_extendedStyle, dpi);
        SetWindowPos(handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    if (lastActiveWindow == handle()) {
        lastActiveWindow = nullptr;
    }
    if (m_handle) {
        // Messages that arrive while the window goes find no object behind it.
        SetWindowLongPtrW(handle(), GWLP_USERDATA, 0);
        ShowWindow(handle(), SW_HIDE);
    }
    // The child windows go with their parent, before the control objects that subclass them.
    m_handle.reset();
    m_controls.clear();
}

HWND Win32Window::lastActive() {
    return lastActiveWindow && IsWindowVisible(lastActiveWindow) ? lastActiveWindow : nullptr;
}

Win32Window* Win32Window::fromHandle(HWND handle) {
    if (!handle ||
        GetClassLongPtrW(handle, GCW_ATOM) != registerWindowClass(&Win32Window::windowProcedure)) {
        return nullptr;
    }
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_handle.reset(hwnd);
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->handleMessage(hwnd, message, wParam, lParam);
}

LRESULT Win32Window::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        HANDLE_MSG(hwnd, WM_COMMAND, OnCommand);
        HANDLE_MSG(hwnd, WM_NOTIFY, OnNotify);
        HANDLE_MSG(hwnd, WM_CLOSE, OnClose);
        HANDLE_MSG(hwnd, WM_ACTIVATE, OnActivate);
        HANDLE_MSG(hwnd, WM_SETFOCUS, OnSetFocus);
        HANDLE_MSG(hwnd, WM_QUERYENDSESSION, OnQueryEndSession);
        HANDLE_MSG(hwnd, WM_ENDSESSION, OnEndSession);
        HANDLE_MSG(hwnd, WM_PAINT, OnPaint);
        HANDLE_MSG(hwnd, WM_SYSCOLORCHANGE, OnSysColorChange);
    case WM_GETOBJECT:
        if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT) &&
            common::isDialog(m_design)) {
            if (const LRESULT object = dialogAccessibleObject(hwnd, wParam)) {
                return object;
            }
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case DM_GETDEFID:
        return OnGetDefaultId();
    case WM_DPICHANGED:
        return OnDpiChanged(hwnd, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

template <typename ControlType, typename Design>
ControlType& Win32Window::add(const Design& design) {
    auto control = std::make_unique<ControlType>(*this, design);
    ControlType& result = *control;
    m_children.push_back(&result);
    m_controls.push_back(std::move(control));
    m_stackingChanged = true;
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
                              DWORD extendedStyle, const Bounds& bounds) {
    const int id = m_nextId++;
    return CreateWindowExW(
        extendedStyle, className, text.c_str(), style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
        twips().toPixels(bounds.left), twips().toPixels(bounds.top), twips().toPixels(bounds.width),
        twips().toPixels(bounds.height), handle(),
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

HDC Win32Window::measuringDc() {
    if (!m_measuringDc) {
        m_measuringDc.reset(CreateCompatibleDC(nullptr));
    }
    return m_measuringDc.get();
}

HBRUSH Win32Window::backgroundBrush() const {
    return GetSysColorBrush(COLOR_BTNFACE);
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
    if (!m_stackingChanged) {
        return;
    }
    m_stackingChanged = false;
    // Tab visits the controls in the order of the windows' stacking, so the controls that take
    // the focus stand in the order they were added. A label that names a control stands just
    // before it, where screen readers look for a field's name; the other labels lie below all
    // controls, as a design's labels lie below its buttons where they overlap.
    std::vector<HWND> order;
    std::vector<bool> placed(m_labels.size(), false);
    for (const ChildControl* child : m_children) {
        if (!child->takesFocus()) {
            continue;
        }
        for (const Naming& naming : m_namings) {
            if (naming.control == child) {
                const auto at = std::find(m_labels.begin(), m_labels.end(), naming.label);
                placed[static_cast<std::size_t>(at - m_labels.begin())] = true;
                order.push_back(naming.label->handle());
            }
        }
        order.push_back(child->handle());
    }
    for (std::size_t index = 0; index < m_labels.size(); ++index) {
        if (!placed[index]) {
            order.push_back(m_labels[index]->handle());
        }
    }
    HWND after = HWND_TOP;
    for (HWND child : order) {
        SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = child;
    }
}

void Win32Window::nameBy(Win32Label& label, ChildControl& control) {
    m_namings.erase(
        std::remove_if(m_namings.begin(), m_namings.end(),
                       [&label](const Naming& naming) { return naming.label == &label; }),
        m_namings.end());
    m_namings.push_back({&label, &control});
    m_stackingChanged = true;
    control.takeName(toWide(label.caption()));
}

void Win32Window::paintTransparentLabels(HDC dc, HWND target, const RECT& part) const {
    for (const Win32Label* label : m_labels) {
        if (!label->transparent() || !label->isVisible()) {
            continue;
        }
        // Where the label's client area lies, in the target's client coordinates.
        POINT origin{0, 0};
        ClientToScreen(label->handle(), &origin);
        ScreenToClient(target, &origin);
        RECT client{};
        GetClientRect(label->handle(), &client);
        OffsetRect(&client, origin.x, origin.y);
        RECT overlap{};
        if (IntersectRect(&overlap, &client, &part)) {
            label->drawCaption(dc, origin);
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

void Win32Window::dismiss() {
    ShowWindow(handle(), SW_HIDE);
}

std::string Win32Window::caption() const {
    return windowText(handle());
}

int Win32Window::outerPixelWidth() const {
    RECT rect{};
    GetWindowRect(handle(), &rect);
    return rect.right - rect.left;
}

void Win32Window::setOuterPixelWidth(int pixels) {
    RECT rect{};
    GetWindowRect(handle(), &rect);
    SetWindowPos(handle(), nullptr, 0, 0, pixels, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::focus(HWND control) {
    m_lastFocus = control;
    SetFocus(control);
    focusChanged(control);
}

void Win32Window::click(const Win32Button& button) {
    SendMessageW(handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button.handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.handle()));
}

void Win32Window::focusChanged(HWND focused) {
    if (focused && IsChild(handle(), focused)) {
        m_lastFocus = focused;
    }
    showDefaultButton();
}

void Win32Window::OnCommand(HWND /*hwnd*/, int id, HWND control, UINT code) {
    if (code == BN_SETFOCUS || code == EN_SETFOCUS) {
        focusChanged(control);
        return;
    }
    if (code != BN_CLICKED) {
        return;
    }
    Win32Button* pressed = nullptr;
    if (id == IDCANCEL) {
        // Esc, through IsDialogMessage.
        pressed = static_cast<Win32Button*>(buttonForEscape());
    } else if (id == IDOK) {
        // Enter where there is no default button.
        pressed = nullptr;
    } else {
        for (common::ButtonBase* button : buttons()) {
            auto* candidate = static_cast<Win32Button*>(button);
            if (GetDlgCtrlID(candidate->handle()) == id) {
                pressed = candidate;
            }
        }
    }
    if (pressed && IsWindowEnabled(pressed->handle())) {
        // The handler may unload and destroy this window; nothing here is touched after it.
        pressed->clicked();
    }
}

LRESULT Win32Window::OnNotify(HWND /*hwnd*/, int /*id*/, NMHDR* header) {
    if (header->code == NM_SETFOCUS) {
        focusChanged(header->hwndFrom);
    }
    return 0;
}

void Win32Window::OnClose(HWND /*hwnd*/) {
    // The close box, Alt+F4, the system menu and the task manager all end here; they pass
    // through the same question as the program's own button.
    unload();
}

void Win32Window::OnActivate(HWND hwnd, UINT state, HWND /*other*/, BOOL minimized) {
    // A window that is not a dialog does not remember its focused control by itself: keep it
    // when the window goes inactive and give it back when the window comes back.
    if (state == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused && IsChild(hwnd, focused)) {
            m_lastFocus = focused;
        }
        return;
    }
    lastActiveWindow = hwnd;
    if (!minimized) {
        OnSetFocus(hwnd, nullptr);
    }
}

void Win32Window::OnSetFocus(HWND hwnd, HWND /*previous*/) {
    HWND target = m_lastFocus;
    if (!target || !IsChild(hwnd, target) || !IsWindowVisible(target)) {
        target = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    }
    if (target) {
        SetFocus(target);
        focusChanged(target);
    }
}

void Win32Window::OnPaint(HWND hwnd) {
    // The background is the class's, erased before this. Decorative labels have no window on
    // the screen: where no other label lies above them, the window draws them.
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    paintTransparentLabels(dc, hwnd, paint.rcPaint);
    EndPaint(hwnd, &paint);
}

void Win32Window::OnSysColorChange(HWND hwnd) {
    // The user changed the colour scheme. The common controls learn of it only from their
    // parent; the labels read the system's colours as they paint.
    for (const ChildControl* child : m_children) {
        SendMessageW(child->handle(), WM_SYSCOLORCHANGE, 0, 0);
    }
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

BOOL Win32Window::OnQueryEndSession(HWND /*hwnd*/) {
    // Ending the session closes the window as every other way does: with the question.
    return queryClose() ? TRUE : FALSE;
}

void Win32Window::OnEndSession(HWND /*hwnd*/, BOOL ending) {
    if (ending) {
        unloaded();
    }
}

LRESULT Win32Window::OnGetDefaultId() {
    // IsDialogMessage asks which button Enter presses.
    if (const auto* button = static_cast<const Win32Button*>(buttonForEnter())) {
        return MAKELRESULT(GetDlgCtrlID(button->handle()), DC_HASDEFID);
    }
    return 0;
}

LRESULT Win32Window::OnDpiChanged(HWND hwnd, UINT dpi, const RECT& suggested) {
    if (m_fixedScale || dpi == twips().dpi()) {
        return 0;
    }
    const double factor = static_cast<double>(dpi) / twips().dpi();
    setTwips(common::Twips::ofDpi(dpi));
    // The controls take their new fonts before the old ones go.
    std::vector<CachedFont> oldFonts = std::move(m_fonts);
    m_fonts.clear();
    for (ChildControl* child : m_children) {
        child->rescale(factor);
    }
    oldFonts.clear();
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT frame{0, 0, static_cast<LONG>(std::lround(client.right * factor)),
               static_cast<LONG>(std::lround(client.bottom * factor))};
    AdjustWindowRectExForDpi(&frame, m_style, FALSE, m_extendedStyle, dpi);
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    setIcons();
    return 0;
}

} // namespace platform::win32
