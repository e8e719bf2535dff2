// Text helpers of the core: UTF-8 and UTF-16 at the Windows boundary, and the time separator
// taken from a regional time pattern.
#include "core/regional_settings.h"
#include "core/utf16.h"

#include <gtest/gtest.h>

TEST(Utf16, RoundTripsTextAndUnpairedSurrogates) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"Harrwerk.INI", u"Harrwerk.INI"},
        {"Übungen\\Jürgen", u"Übungen\\Jürgen"},
        {"日本語", u"日本語"},
        {"\U0001F600", u"\U0001F600"}, // a surrogate pair in UTF-16
        // Windows names may hold a lone surrogate; it must come back as the same unit.
        {"a\xED\xA0\x80z", std::u16string(u"a") + char16_t(0xD800) + u"z"},
        {"\xED\xBF\xBF", std::u16string(1, char16_t(0xDFFF))},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(core::toUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(core::toUtf8(utf16), utf8) << utf8;
    }
}

TEST(Utf16, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"Gr\xFC\xDF"
         "e",
         u"Gr\uFFFD\uFFFDe"},          // Latin-1, as an old archive tool writes it
        {"\xC0\xAF", u"\uFFFD\uFFFD"}, // an overlong "/"
        {"\xE2\x82", u"\uFFFD\uFFFD"}, // cut off in the middle
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xFF", u"\uFFFD"},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(core::toUtf16(utf8), utf16);
    }
}

TEST(TimeSeparator, IsWhatStandsBetweenHoursAndMinutes) {
    const std::pair<const char*, const char*> cases[] = {
        {"HH:mm:ss", ":"},    {"H:mm", ":"},    {"HH.mm", "."},  {"h:mm tt", ":"}, {"tt h:mm", ":"},
        {"HH 'h' mm", " h "}, {"HH'h'mm", "h"}, {"HH''mm", "'"}, {"mm", ":"},      {"", ":"},
        {"HHmm", ":"},        {"HH", ":"},
    };
    for (const auto& [pattern, separator] : cases) {
        EXPECT_EQ(core::timeSeparatorOf(pattern), separator) << pattern;
    }
}
