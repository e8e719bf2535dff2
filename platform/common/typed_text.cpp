#include "platform/common/typed_text.h"

#include "core/utf16.h"

namespace platform::common {

std::u16string unitsOf(std::uint32_t code) {
    if (code > 0x10FFFF) {
        return std::u16string(1, static_cast<char16_t>(code));
    }
    std::u16string units;
    core::appendUtf16(units, code);
    return units;
}

std::u16string passAsTyped(std::u16string_view text, const KeyPressHandler& onKeyPress) {
    if (!onKeyPress) {
        return std::u16string(text);
    }
    std::u16string passed;
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::uint32_t code = text[at];
        if (core::isHighSurrogate(text[at]) && at + 1 < text.size() &&
            core::isLowSurrogate(text[at + 1])) {
            code = core::fromSurrogates(text[at], text[at + 1]);
            ++at;
        }
        const std::uint32_t result = onKeyPress(code);
        if (result != 0) {
            passed += unitsOf(result);
        }
    }
    return passed;
}

} // namespace platform::common
