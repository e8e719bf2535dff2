/*
 * Pins the strict conversions between UTF-16 names and their bytes: a name, even one with unpaired
 * surrogates, survives both directions, while bytes outside that encoding give an empty optional
 * instead of replacement characters.
 */
#include "core/utf16.h"

#include <gtest/gtest.h>

TEST(Utf16, NamesGoBothWaysUnchanged) {
    // A byte literal is split where a hex digit follows an escape: \x9C directly before the b of
    // "bungen" would be read as one longer escape.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", ""},
        {u"C:\\Programme\\Harrwerk", "C:\\Programme\\Harrwerk"},
        {u"C:\\\u00DCbungen\\J\u00FCrgen", "C:\\\xC3\x9C"
                                           "bungen\\J\xC3\xBC"
                                           "rgen"},
        {u"\u20AC \u65E5\u672C", "\xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\uFFFF\U0010FFFF", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
        // Unpaired surrogates, which Windows allows in names, as three bytes each.
        {std::u16string{char16_t{0xD800}, u'x'}, "\xED\xA0\x80x"},
        {std::u16string{u'x', char16_t{0xDFFF}}, "x\xED\xBF\xBF"},
        {std::u16string{char16_t{0xDC00}, char16_t{0xD800}}, "\xED\xB0\x80\xED\xA0\x80"},
    };
    for (const auto& [wide, bytes] : cases) {
        EXPECT_EQ(core::utf8FromUtf16(wide), bytes);
        EXPECT_EQ(core::utf16FromUtf8(bytes), wide) << bytes;
    }
}

TEST(Utf16, BytesThatAreNoTextAreRefused) {
    const std::string cases[] = {
        "\xFF",
        "Gr\xFC\xDF"
        "e",
        "\xC0\x80",
        "\xE0\x80\x80",
        "\xF0\x80\x80\x80",
        "\xF4\x90\x80\x80",
        "\xE2\x82",
        "\x80",
        "\xC3",
        "\xF8\x88\x80\x80\x80",
    };
    for (const std::string& bytes : cases) {
        // One bad sequence refuses the whole string: the valid "Gr" before \xFC is not returned
        // either.
        EXPECT_EQ(core::utf16FromUtf8(bytes), std::nullopt) << bytes;
    }
}
