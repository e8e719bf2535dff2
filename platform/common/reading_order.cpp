/*
 * Builds the drawn form of a caption line in one pass, noting in marks where each inserted mark
 * stands in the finished text, so that the two offset functions can convert positions from that
 * list alone.
 */
#include "platform/common/reading_order.h"

#include "core/utf16.h"

namespace platform::common {

DrawnText drawnText(std::string_view line, ReadingOf readingOf) {
    constexpr char16_t leftToRightMark = u'\u200E';
    constexpr std::size_t none = std::u16string::npos;
    const std::u16string text = core::toUtf16(line);
    DrawnText drawn;
    drawn.text.reserve(text.size() + 1);
    // Where the mark goes if the right-to-left run that ends there is followed by
    // left-to-right text: right after its last letter and the marks attached to it.
    std::size_t pending = none;
    for (std::size_t at = 0; at < text.size();) {
        const bool pair = at + 1 < text.size() && core::isHighSurrogate(text[at]) &&
                          core::isLowSurrogate(text[at + 1]);
        const Reading kind =
            readingOf(pair ? core::fromSurrogates(text[at], text[at + 1]) : text[at]);
        if (kind == Reading::LeftToRight && pending != none) {
            // Goes in before any neutrals since the run; later runs end further on, so offsets
            // already in marks stay valid.
            drawn.text.insert(pending, 1, leftToRightMark);
            drawn.marks.push_back(pending);
            pending = none;
        }
        // Extends the run only directly after it: once a space has been appended, pending is less
        // than the size and stays put.
        const bool attachedToRun = kind == Reading::Attached && pending == drawn.text.size();
        const std::size_t units = pair ? 2 : 1;
        drawn.text.append(text, at, units);
        at += units;
        if (kind == Reading::RightToLeft || attachedToRun) {
            pending = drawn.text.size();
        }
    }
    if (pending != none) {
        drawn.text.insert(pending, 1, leftToRightMark);
        drawn.marks.push_back(pending);
    }
    return drawn;
}

std::size_t drawnOffset(const std::vector<std::size_t>& marks, std::size_t offset) {
    std::size_t drawn = offset;
    for (const std::size_t mark : marks) {
        // Needs marks in increasing order, as each step shifts drawn for the next: with marks {2,
        // 5}, offset 4 becomes 5, then 6.
        if (mark <= drawn) {
            ++drawn;
        }
    }
    return drawn;
}

std::size_t lineOffset(const std::vector<std::size_t>& marks, std::size_t drawn) {
    std::size_t offset = drawn;
    for (const std::size_t mark : marks) {
        // Compares with drawn, not the shrinking offset, because marks are drawn positions: with
        // {2}, both 2 and 3 give 2.
        if (mark < drawn) {
            --offset;
        }
    }
    return offset;
}

} // namespace platform::common
