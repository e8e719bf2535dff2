#include "platform/win32/win32_units.h"

#include "core/utf16.h"

namespace platform::win32 {

// wchar_t and char16_t are both UTF-16 code units on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring toWide(std::string_view utf8) {
    const std::u16string wide = core::toUtf16(utf8);
    return std::wstring(wide.begin(), wide.end());
}

std::string fromWide(std::wstring_view wide) {
    return core::toUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return fromWide(text);
}

} // namespace platform::win32
