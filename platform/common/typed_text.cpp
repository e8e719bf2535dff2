#include "platform/common/typed_text.h"

#include "core/utf16.h"

#include <algorithm>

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

namespace {

// The text cut to at most maxLength code units (0: no limit), never inside a surrogate pair.
std::u16string_view cutTo(std::u16string_view text, std::size_t maxLength) {
    if (maxLength == 0 || text.size() <= maxLength) {
        return text;
    }
    return text.substr(0, core::isHighSurrogate(text[maxLength - 1]) ? maxLength - 1 : maxLength);
}

} // namespace

std::u16string takeAsTypedFromOutside(std::u16string_view before, std::u16string_view set,
                                      const KeyPressHandler& onKeyPress, std::size_t maxLength) {
    // What does not fit is cut off first, as a toolkit's text box does with any text set.
    const std::u16string_view after = cutTo(set, maxLength);
    // What stayed at the start, and what stayed at the end of what is left, each of whole
    // characters: a surrogate pair is inserted or kept whole.
    std::size_t kept = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.end(), after.begin(), after.end()).second -
        after.begin());
    if (kept > 0 && kept < after.size() && core::isHighSurrogate(after[kept - 1])) {
        --kept;
    }
    const auto room = static_cast<std::ptrdiff_t>(std::min(before.size(), after.size()) - kept);
    std::size_t tail =
        static_cast<std::size_t>(std::mismatch(before.rbegin(), before.rbegin() + room,
                                               after.rbegin(), after.rbegin() + room)
                                     .second -
                                 after.rbegin());
    if (tail > 0 && tail < after.size() - kept &&
        core::isLowSurrogate(after[after.size() - tail])) {
        --tail;
    }
    const std::u16string_view inserted = after.substr(kept, after.size() - kept - tail);
    const std::u16string taken = passAsTyped(inserted, onKeyPress);
    if (taken.empty() && !inserted.empty()) {
        return std::u16string(before);
    }
    std::u16string result(after.substr(0, kept));
    result.append(taken).append(after.substr(after.size() - tail));
    return std::u16string(cutTo(result, maxLength));
}

} // namespace platform::common
