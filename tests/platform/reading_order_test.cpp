// The German reading order of a caption line that holds names written right to left.
#include "platform/common/reading_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::common::Reading;

// A line in a shorthand: 'L' a left-to-right letter, 'R' a right-to-left one, 'n' a mark
// attached to the letter before it, ' ', '.' and ',' neutral, digits European numbers; beyond
// U+FFFF, a letter written right to left (Adlam).
Reading readingOf(char32_t c) {
    if (c > 0xFFFF) {
        return Reading::RightToLeft;
    }
    switch (c) {
    case 'R':
        return Reading::RightToLeft;
    case 'n':
        return Reading::Attached;
    case ' ':
    case '.':
    case ',':
        return Reading::Neutral;
    default:
        return Reading::LeftToRight;
    }
}

// The line as drawn, with '|' for each mark and '@' for each half of a surrogate pair.
std::string drawn(const std::string& line) {
    const platform::common::DrawnText result = platform::common::drawnText(line, readingOf);
    std::string shown;
    for (const char16_t c : result.text) {
        shown += c == u'\u200E' ? '|' : c > 0x7F ? '@' : static_cast<char>(c);
    }
    return shown;
}

} // namespace

TEST(ReadingOrder, AMarkFollowsEachRightToLeftRunThatLeftToRightTextOrTheEndFollows) {
    const struct {
        const char* line;
        const char* drawn;
    } cases[] = {
        {"LLL 11. LLL 2003", "LLL 11. LLL 2003"},    // German alone: nothing added
        {"LLL 11. RRRR 2003", "LLL 11. RRRR| 2003"}, // the year stays after the month
        {"LLL RRR, LLL 11.", "LLL RRR|, LLL 11."},   // a weekday, then German
        {"LLL RRnR 2003", "LLL RRnR| 2003"},         // a mark within the run stays in it
        {"LLL RRRn 2003", "LLL RRRn| 2003"},         // and one at its end goes before ours
        {"LLL RR RR 2003", "LLL RR RR| 2003"},       // one run across a space
        {"LLL RRR", "LLL RRR|"},                     // a run that ends the line
        {"RRR", "RRR|"},
        {"LLL \U0001E900\U0001E901 2003", "LLL @@@@| 2003"}, // after both halves of a pair
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawn(c.line), c.drawn) << c.line;
    }
}

TEST(ReadingOrder, OffsetsMapBetweenTheLineAndWhatIsDrawn) {
    // "LRR 2": the mark sits at drawn offset 3.
    const std::vector<std::size_t> marks{3};
    const std::size_t drawnOffsets[] = {0, 1, 2, 4, 5};
    for (std::size_t offset = 0; offset < 5; ++offset) {
        EXPECT_EQ(platform::common::drawnOffset(marks, offset), drawnOffsets[offset]) << offset;
        EXPECT_EQ(platform::common::lineOffset(marks, drawnOffsets[offset]), offset) << offset;
    }
}
