#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

// How a character takes part in the reading order of a line, as far as drawnText needs it;
// the binding asks its system for each character.
enum class Reading {
    LeftToRight, // a letter written left to right, or a European digit
    RightToLeft, // a letter of a script written right to left (Hebrew, Arabic)
    Attached,    // a mark that goes with the character before it
    Neutral,     // spaces, punctuation and the rest
};
using ReadingOf = Reading (*)(char32_t code);

// A caption line as it is drawn, in UTF-16, and where it has a mark that the caption has not.
struct DrawnText {
    std::u16string text;
    std::vector<std::size_t> marks; // offsets in text, in increasing order
};

// A caption line holds German words and, from the regional settings, names that may be
// written right to left ("der 11. أكتوبر 2003"). The line keeps the German reading order: a
// left-to-right mark after each right-to-left run that a left-to-right letter or a number
// follows, or that ends the line, keeps the number after a name from joining the name's run.
// The marks are only drawn and measured, never part of the caption. readingOf classes each
// character of the UTF-8 line.
DrawnText drawnText(std::string_view line, ReadingOf readingOf);

// The offset in the drawn text of an offset in the line, and the reverse.
std::size_t drawnOffset(const std::vector<std::size_t>& marks, std::size_t offset);
std::size_t lineOffset(const std::vector<std::size_t>& marks, std::size_t drawn);

} // namespace platform::common
