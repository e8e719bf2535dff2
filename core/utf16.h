#pragma once

#include <string>
#include <string_view>

// Texts are UTF-8 inside the program and UTF-16 where Windows takes them. Windows file names
// may hold unpaired surrogates; those are carried through UTF-8 in the generalised form
// (WTF-8), so that a name read from the system and handed back to it stays the same name.
namespace core {

// Invalid UTF-8 bytes become U+FFFD each.
std::u16string toUtf16(std::string_view utf8);

std::string toUtf8(std::u16string_view utf16);

} // namespace core
