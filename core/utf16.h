#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are UTF-8 inside the program and UTF-16 where Windows takes them. Windows file names
// may hold unpaired surrogates; those are carried through UTF-8 in the generalised form
// (WTF-8), so that a name read from the system and handed back to it stays the same name.
namespace core {

// The first code point of a UTF-8 text: its value and the number of bytes it takes. The length
// is 0 where the bytes there are not UTF-8: a stray continuation byte, a cut-off sequence, an
// overlong form or a value beyond U+10FFFF. Encoded surrogates do decode; a caller that wants
// only Unicode text refuses them itself.
struct Utf8Sequence {
    char32_t code{0};
    std::size_t length{0};
};
Utf8Sequence decodeUtf8(std::string_view text);

constexpr bool isSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}
constexpr bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
// The code point that a high and a low surrogate stand for together.
constexpr char32_t fromSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends a code point in UTF-16: a surrogate pair beyond U+FFFF.
void appendUtf16(std::u16string& out, char32_t code);

// Invalid UTF-8 bytes become U+FFFD each.
std::u16string toUtf16(std::string_view utf8);

std::string toUtf8(std::u16string_view utf16);

} // namespace core
