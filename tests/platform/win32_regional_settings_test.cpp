// The regional settings as Windows' national-language API gives them, for named locales.
#include "core/countdown.h"
#include "platform/win32/win32_regional_settings.h"

#include <gtest/gtest.h>

using platform::win32::regionalSettingsFrom;

TEST(Win32RegionalSettings, NamesPatternAndSeparatorsOfNamedLocales) {
    struct Case {
        const wchar_t* locale;
        const char* friday;
        const char* sunday;
        const char* july; // as it stands inside a date
        const char* march;
        const char* longDate;
        const char* groupSeparator;
        const char* timeSeparator;
    };
    const Case cases[] = {
        {L"de-DE", "Freitag", "So.", "Juli", "März", "dddd, d. MMMM yyyy", ".", ":"},
        {L"en-US", "Friday", "Sun", "July", "Mar", "dddd, MMMM d, yyyy", ",", ":"},
        {L"de-CH", "Freitag", "So.", "Juli", "März", "dddd, d. MMMM yyyy", "’", ":"},
        // Polish takes another case of the month name inside a date ("lipiec" alone).
        {L"pl-PL", "piątek", "niedz.", "lipca", "mar", "dddd, d MMMM yyyy", "\u00A0", ":"},
        {L"it-IT", "venerdì", "dom", "luglio", "mar", "dddd d MMMM yyyy", ".", ":"},
    };
    for (const Case& c : cases) {
        const auto settings = regionalSettingsFrom(c.locale);
        EXPECT_EQ(settings.dayNames[5], c.friday) << c.friday;
        EXPECT_EQ(settings.shortDayNames[0], c.sunday) << c.friday;
        EXPECT_EQ(settings.monthNames[6], c.july) << c.friday;
        EXPECT_EQ(settings.shortMonthNames[2], c.march) << c.friday;
        EXPECT_EQ(settings.longDatePattern, c.longDate) << c.friday;
        EXPECT_EQ(settings.groupSeparator, c.groupSeparator) << c.friday;
        EXPECT_EQ(settings.timeSeparator, c.timeSeparator) << c.friday;
    }
}

TEST(Win32RegionalSettings, FinnishSeparatorsReachTheCaptions) {
    // Finnish writes the time with full stops and groups digits with a no-break space.
    const auto finnish = regionalSettingsFrom(L"fi-FI");
    ASSERT_EQ(finnish.timeSeparator, ".");
    const auto captions = core::buildCaptions(
        {2006, 7, 14, 11, 0, 0}, *core::DateTime::fromParts(2003, 10, 11, 10, 55, 51), finnish);
    EXPECT_EQ(captions.time, " Jetzt ist es 10.55.51 Uhr ");
    EXPECT_EQ(captions.countdown.substr(0, captions.countdown.find("\r\n")),
              "Es sind noch 1" + finnish.groupSeparator + "007 Tage,");
    EXPECT_NE(captions.countdown.find("\r\n11.00.00 Uhr"), std::string::npos);
}

TEST(Win32RegionalSettings, TheUsersOwnSettingsAreComplete) {
    // Whatever the machine is set to, every name and separator must be there.
    const auto settings = regionalSettingsFrom(nullptr);
    for (const auto& name : settings.dayNames) {
        EXPECT_FALSE(name.empty());
    }
    for (const auto& name : settings.monthNames) {
        EXPECT_FALSE(name.empty());
    }
    EXPECT_FALSE(settings.longDatePattern.empty());
    EXPECT_FALSE(settings.timeSeparator.empty());
}
