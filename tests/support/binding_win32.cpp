#include "binding.h"

#include "../win32_messages.h"
#include "core/utf16.h"

#include "platform/win32/message_loop.h"
#include "platform/win32/win32_control.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_toolkit.h"
#include "platform/win32/win32_units.h"
#include "platform/win32/win32_window.h"

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <optional>
#include <utility>

namespace binding {

namespace {

HWND handleOf(platform::Control& control) {
    return dynamic_cast<platform::win32::ChildControl&>(control).handle();
}

UINT virtualKey(Key key) {
    switch (key) {
    case Key::Enter:
        return VK_RETURN;
    case Key::Escape:
        return VK_ESCAPE;
    case Key::Right:
        return VK_RIGHT;
    }
    return 0;
}

// Posted like the window system's own key messages, through the program's message loop.
void postKey(HWND target, UINT code) {
    PostMessageW(target, WM_KEYDOWN, code, 1);
    PostMessageW(target, WM_KEYUP, code, 0xC0000001);
}

// The system colours a colour scheme sets, and what they were before a test set them.
constexpr int schemeElements[] = {COLOR_BTNFACE, COLOR_WINDOW, COLOR_BTNTEXT, COLOR_WINDOWTEXT};
std::optional<std::array<COLORREF, 4>> coloursBefore;

UINT nextBoxKey = 0;
std::function<void()> whileBoxShown;

BOOL CALLBACK pressInBox(HWND window, LPARAM found) {
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window)) {
        return TRUE;
    }
    postKey(window, nextBoxKey);
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

void CALLBACK lookForBox(HWND, UINT, UINT_PTR timer, DWORD) {
    if (whileBoxShown) {
        std::exchange(whileBoxShown, nullptr)();
    }
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), &pressInBox, reinterpret_cast<LPARAM>(&found));
    if (found) {
        KillTimer(nullptr, timer);
    }
}

} // namespace

std::unique_ptr<platform::MessageBox> makeMessageBox() {
    return std::make_unique<platform::win32::Win32MessageBox>();
}

std::unique_ptr<platform::Toolkit> makeToolkit(double twipsPerPixel) {
    auto toolkit = std::make_unique<platform::win32::Win32Toolkit>();
    if (twipsPerPixel > 0) {
        toolkit->setTwipsPerPixelX(twipsPerPixel);
    }
    return toolkit;
}

void settle() {
    platform::win32::processPendingMessages();
}

void closeAsWindowSystem(platform::Window& window) {
    SendMessageW(dynamic_cast<platform::win32::Win32Window&>(window).handle(), WM_SYSCOMMAND,
                 SC_CLOSE, 0);
}

int runUntilQuit() {
    return platform::win32::runMessageLoop();
}

void activate(platform::Window& window) {
    HWND handle = dynamic_cast<platform::win32::Win32Window&>(window).handle();
    SetForegroundWindow(handle);
    SetActiveWindow(handle);
    settle();
}

void focus(platform::Control& control) {
    win32_input::focus(handleOf(control));
}

void press(platform::Window& window, Key key) {
    activate(window);
    HWND handle = dynamic_cast<platform::win32::Win32Window&>(window).handle();
    HWND focused = GetFocus();
    if (!focused || GetAncestor(focused, GA_ROOT) != handle) {
        focused = handle;
    }
    postKey(focused, virtualKey(key));
    settle();
}

void pressInNextBox(Key key, int afterMilliseconds, std::function<void()> whileShown) {
    // The box runs a message loop of its own, in which the timer comes.
    nextBoxKey = virtualKey(key);
    whileBoxShown = std::move(whileShown);
    SetTimer(nullptr, 0, static_cast<UINT>(afterMilliseconds > 50 ? afterMilliseconds : 50),
             &lookForBox);
}

namespace {

// Focuses the box with its caret at the end of its text.
HWND focusAtEnd(platform::TextBox& box) {
    HWND handle = handleOf(box);
    win32_input::focus(handle);
    const int length = GetWindowTextLengthW(handle);
    SendMessageW(handle, EM_SETSEL, static_cast<WPARAM>(length), length);
    return handle;
}

} // namespace

void type(platform::TextBox& box, std::u32string_view characters) {
    HWND handle = focusAtEnd(box);
    for (const char32_t character : characters) {
        std::u16string units;
        core::appendUtf16(units, character);
        for (const char16_t unit : units) {
            win32_input::typeUnit(handle, unit);
        }
    }
}

void paste(platform::TextBox& box, const std::u32string& text) {
    HWND handle = focusAtEnd(box);
    std::u16string units;
    for (const char32_t character : text) {
        core::appendUtf16(units, character);
    }
    win32_input::setClipboard(handle, std::wstring(units.begin(), units.end()));
    SendMessageW(handle, WM_PASTE, 0, 0);
    settle();
}

void setTextFromOutside(platform::TextBox& box, const std::string& text) {
    SendMessageW(handleOf(box), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(platform::win32::toWide(text).c_str()));
}

void announceRegionalSettingsChange() {
    // As the system's settings do: to every top-level window, hidden ones too.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    settle();
}

void wait(int milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(milliseconds)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        settle();
    }
}

PixelSize pixelSize(platform::Control& control) {
    RECT rect{};
    GetWindowRect(handleOf(control), &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

bool shownOnScreen(platform::Control& control) {
    return (GetWindowLongPtrW(handleOf(control), GWL_STYLE) & WS_VISIBLE) != 0;
}

int textWidth(platform::Label& label, const std::string& text) {
    HWND handle = handleOf(label);
    const platform::win32::WindowDc dc(handle);
    const platform::win32::Selection font(
        dc.get(), reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)));
    const std::wstring wide = platform::win32::toWide(text);
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &extent);
    return extent.cx;
}

int lineHeight(platform::Label& label) {
    HWND handle = handleOf(label);
    const platform::win32::WindowDc dc(handle);
    const platform::win32::Selection font(
        dc.get(), reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    return metrics.tmHeight;
}

void turnPage(platform::Calendar& calendar, bool forward) {
    // A click on the arrow in the calendar's header, found where the calendar says it is.
    HWND handle = handleOf(calendar);
    RECT client{};
    GetClientRect(handle, &client);
    const UINT arrow = forward ? MCHT_TITLEBTNNEXT : MCHT_TITLEBTNPREV;
    for (int y = 0; y < client.bottom / 3; y += 2) {
        for (int x = 0; x < client.right; x += 2) {
            MCHITTESTINFO hit{};
            hit.cbSize = sizeof(hit);
            hit.pt = {x, y};
            SendMessageW(handle, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.uHit == arrow) {
                PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                PostMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                settle();
                return;
            }
        }
    }
}

void clickDay(platform::Calendar& calendar, int day) {
    // The day's cell, found where the calendar says it is; the days of the months before and
    // after that it shows too are other hits.
    HWND handle = handleOf(calendar);
    RECT client{};
    GetClientRect(handle, &client);
    for (int y = client.bottom / 4; y < client.bottom; y += 2) {
        for (int x = 0; x < client.right; x += 2) {
            MCHITTESTINFO hit{};
            hit.cbSize = sizeof(hit);
            hit.pt = {x, y};
            SendMessageW(handle, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.uHit == MCHT_CALENDARDATE && hit.st.wDay == day) {
                PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                PostMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                settle();
                return;
            }
        }
    }
}

bool looksLikeDefault(platform::Button& button) {
    return (GetWindowLongPtrW(handleOf(button), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void setColourScheme(platform::Colour face, platform::Colour text) {
    if (!coloursBefore) {
        coloursBefore.emplace();
        for (std::size_t index = 0; index < coloursBefore->size(); ++index) {
            (*coloursBefore)[index] = GetSysColor(schemeElements[index]);
        }
    }
    const COLORREF faceColour = platform::win32::toColorRef(face);
    const COLORREF textColour = platform::win32::toColorRef(text);
    // SetSysColors sends WM_SYSCOLORCHANGE to the windows and has them repainted.
    const COLORREF colours[] = {faceColour, faceColour, textColour, textColour};
    SetSysColors(4, schemeElements, colours);
    settle();
}

void restoreColourScheme() {
    if (coloursBefore) {
        SetSysColors(4, schemeElements, coloursBefore->data());
        coloursBefore.reset();
        settle();
    }
}

std::vector<platform::Colour> drawnPixels(platform::Control& control) {
    HWND handle = handleOf(control);
    UpdateWindow(GetAncestor(handle, GA_ROOT));
    UpdateWindow(handle);
    RECT client{};
    GetClientRect(handle, &client);
    const platform::win32::WindowDc dc(handle);
    std::vector<platform::Colour> pixels;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const COLORREF pixel = GetPixel(dc.get(), x, y);
            pixels.push_back({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)});
        }
    }
    return pixels;
}

} // namespace binding
