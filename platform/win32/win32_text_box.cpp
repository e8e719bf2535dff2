#include "platform/win32/win32_text_box.h"

#include "core/utf16.h"
#include "platform/common/typed_text.h"
#include "platform/win32/win32_window.h"

#include <commctrl.h>

namespace platform::win32 {

namespace {

constexpr UINT_PTR subclassId = 1;

std::wstring clipboardText(HWND owner) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
        return text;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The clipboard's text ends at a null character, within the memory it holds.
            const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < limit && locked[length] != L'\0') {
                ++length;
            }
            text.assign(locked, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

Win32TextBox::Win32TextBox(Win32Window& window, const TextBoxDesign& design)
    : Win32Control<common::ControlBase<TextBox>>(
          window,
          window.createChild(WC_EDITW, L"",
                             WS_TABSTOP | ES_AUTOHSCROLL | alignmentStyle(design.alignment),
                             WS_EX_CLIENTEDGE, design.bounds),
          design.bounds),
      m_maxLength(design.maxLength > 0 ? static_cast<std::size_t>(design.maxLength) : 0) {
    setFont(design.font);
    if (design.maxLength > 0) {
        SendMessageW(handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(design.maxLength), 0);
    }
    SetWindowSubclass(handle(), &Win32TextBox::subclassProcedure, subclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Win32TextBox::subclassProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR data) {
    auto* self = reinterpret_cast<Win32TextBox*>(data);
    switch (message) {
    case WM_CHAR:
        return self->onChar(hwnd, wParam, lParam);
    case WM_SETTEXT:
        // The program's own text is taken as it is.
        if (self->m_onKeyPress && !self->m_settingOwnText) {
            return self->onSetText(hwnd, wParam, lParam);
        }
        break;
    case WM_PASTE:
        if (self->m_onKeyPress) {
            self->paste();
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // Shift+Insert pastes without a WM_PASTE of its own.
        if (wParam == VK_INSERT && self->m_onKeyPress && (GetKeyState(VK_SHIFT) & 0x8000) &&
            !(GetKeyState(VK_CONTROL) & 0x8000)) {
            self->paste();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The subclass goes with the window; left to the system, its record stays behind.
        RemoveWindowSubclass(hwnd, &Win32TextBox::subclassProcedure, subclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT Win32TextBox::onChar(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const auto code = static_cast<std::uint32_t>(wParam & 0xFFFF);
    // Tab, Enter and Esc belong to the window (IsDialogMessage takes them before they get
    // here); should one arrive all the same, the edit control does what it always does.
    if (!m_onKeyPress || code == L'\t' || code == L'\r' || code == L'\n' || code == 0x1B) {
        return DefSubclassProc(hwnd, WM_CHAR, wParam, lParam);
    }
    // A character beyond the first 65536 arrives as two messages; the handler sees it whole.
    if (core::isHighSurrogate(code)) {
        if (m_pendingHighSurrogate != 0) {
            typeCharacter(m_pendingHighSurrogate, lParam);
        }
        m_pendingHighSurrogate = static_cast<wchar_t>(code);
        return 0;
    }
    std::uint32_t character = code;
    if (core::isLowSurrogate(code) && m_pendingHighSurrogate != 0) {
        character = core::fromSurrogates(static_cast<char32_t>(m_pendingHighSurrogate), code);
        m_pendingHighSurrogate = 0;
    } else if (m_pendingHighSurrogate != 0) {
        typeCharacter(m_pendingHighSurrogate, lParam);
        m_pendingHighSurrogate = 0;
    }
    typeCharacter(character, lParam);
    return 0;
}

// Another program, or an assistive tool through Windows' accessibility (a value set through
// Active Accessibility or UI Automation), sets the whole text even to insert a few characters;
// what it inserts is taken as typed, as a paste is. The edit control itself would take any
// text, beyond its limit too.
LRESULT Win32TextBox::onSetText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const auto* set = reinterpret_cast<const wchar_t*>(lParam);
    std::wstring before(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    before.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd, before.data(), static_cast<int>(before.size()))));
    const std::wstring after = set ? std::wstring(set) : std::wstring();
    const std::u16string taken = common::takeAsTypedFromOutside(
        std::u16string_view(reinterpret_cast<const char16_t*>(before.data()), before.size()),
        std::u16string_view(reinterpret_cast<const char16_t*>(after.data()), after.size()),
        m_onKeyPress, m_maxLength);
    const std::wstring text(taken.begin(), taken.end());
    return DefSubclassProc(hwnd, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32TextBox::typeCharacter(std::uint32_t code, LPARAM lParam) {
    const std::uint32_t passed = m_onKeyPress(code);
    if (passed == 0) {
        return;
    }
    for (const char16_t unit : common::unitsOf(passed)) {
        DefSubclassProc(handle(), WM_CHAR, unit, lParam);
    }
}

void Win32TextBox::paste() {
    const std::wstring pasted = clipboardText(handle());
    const std::u16string passed = common::passAsTyped(
        std::u16string_view(reinterpret_cast<const char16_t*>(pasted.data()), pasted.size()),
        m_onKeyPress);
    if (!passed.empty()) {
        const std::wstring text(passed.begin(), passed.end());
        SendMessageW(handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

std::string Win32TextBox::text() const {
    return windowText(handle());
}

void Win32TextBox::setText(const std::string& text) {
    m_settingOwnText = true;
    SetWindowTextW(handle(), toWide(text).c_str());
    m_settingOwnText = false;
}

void Win32TextBox::setFocus() {
    window().focus(handle());
}

bool Win32TextBox::hasFocus() const {
    return GetFocus() == handle();
}

} // namespace platform::win32
