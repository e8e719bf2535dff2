#include "platform/common/typed_text.h"

namespace platform::common {

namespace {

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string unitsOf(std::uint32_t code) {
    if (code >= 0x10000 && code <= 0x10FFFF) {
        const std::uint32_t offset = code - 0x10000;
        return {static_cast<char16_t>(0xD800 + (offset >> 10)),
                static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
    }
    return std::u16string(1, static_cast<char16_t>(code));
}

std::u16string passAsTyped(std::u16string_view text, const KeyPressHandler& onKeyPress) {
    if (!onKeyPress) {
        return std::u16string(text);
    }
    std::u16string passed;
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::uint32_t code = text[at];
        if (isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (std::uint32_t{text[++at]} - 0xDC00);
        }
        const std::uint32_t result = onKeyPress(code);
        if (result != 0) {
            passed += unitsOf(result);
        }
    }
    return passed;
}

} // namespace platform::common
