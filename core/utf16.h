#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text at the Windows boundary: the program keeps UTF-8, Windows names files and folders in
// UTF-16. A Windows name may hold an unpaired surrogate; it is written as three bytes like any
// other code point (not valid UTF-8, but kept), so that every name Windows gives can be given
// back to it exactly.
namespace core {

std::string utf8FromUtf16(std::u16string_view text);

// Nothing when the bytes are not text in the form above.
std::optional<std::u16string> utf16FromUtf8(std::string_view text);

} // namespace core
