#include "core/formats.h"

#include <gtest/gtest.h>

using core::DateTime;
namespace format = core::format;

namespace {

// A hand-made set of regional settings with separators that no real locale pairs, so that
// nothing hard-coded can pass for them.
core::RegionalSettings oddSettings() {
    core::RegionalSettings settings;
    settings.dayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    settings.shortDayNames = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    settings.monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    settings.standaloneMonthNames = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};
    settings.shortMonthNames = {"ja", "fe", "mr", "ap", "my", "jn",
                                "jl", "au", "se", "oc", "no", "de"};
    settings.eraName = "A.D.";
    settings.longDatePattern = "dddd, d. MMMM yyyy";
    settings.groupSeparator = "'";
    settings.timeSeparator = ".";
    return settings;
}

} // namespace

TEST(Formats, DateAndClockFormats) {
    const auto settings = oddSettings();
    const DateTime tuesday = *DateTime::fromParts(2006, 7, 4, 9, 5, 7);
    EXPECT_EQ(format::weekdayName(tuesday, settings), "Tue");
    EXPECT_EQ(format::dayMonthYear(tuesday, settings), "4. Jul 2006 ");
    EXPECT_EQ(format::dayMonthYear(*DateTime::fromParts(812, 1, 1), settings), "1. Jan 0812 ");
    EXPECT_EQ(format::clockTime(tuesday, settings), "09.05.07");
    EXPECT_EQ(format::twoDigits(7), "07");
    EXPECT_EQ(format::twoDigits(25), "25");
    EXPECT_EQ(format::twoDigits(0), "00");
}

TEST(Formats, DifferencesShowTheTimeOfTheirMagnitude) {
    const auto settings = oddSettings();
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00.00.00"},
        {8985, "02.29.45"},
        {86'399, "23.59.59"},
        {86'400, "00.00.00"},
        {865LL * 86'400 + 8985, "02.29.45"},
        {-6 * 3600, "06.00.00"},
        {-30 * 3600, "06.00.00"},
        {-1, "00.00.01"},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(format::differenceTime(std::chrono::seconds{seconds}, settings), expected)
            << seconds;
    }
}

TEST(Formats, GroupedNumbers) {
    const auto settings = oddSettings();
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {865, "865"},
        {999, "999"},
        {1007, "1'007"},
        {35'000, "35'000"},
        {-1, "-1"},
        {-2, "-2"},
        {-1234, "-1'234"},
        {1'234'567, "1'234'567"},
        {INT64_MIN, "-9'223'372'036'854'775'808"},
    };
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(format::groupedNumber(number, settings), expected) << number;
    }
    auto multiByte = settings;
    multiByte.groupSeparator = "\u202F"; // narrow no-break space
    EXPECT_EQ(format::groupedNumber(35'000, multiByte), "35\u202F000");
}

// Every element of a date picture, as Windows documents it and Qt's patterns use it. Where
// the two differ ("y", "yyy", runs longer than the longest form, "g"), Windows decides: only a
// Windows user can type such a pattern, and Qt's own patterns never hold one.
TEST(Formats, LongDatePatterns) {
    auto settings = oddSettings();
    const DateTime tuesday = *DateTime::fromParts(2006, 7, 4, 23, 0, 0);
    const DateTime lateSeptember = *DateTime::fromParts(2030, 9, 30);
    const DateTime early = *DateTime::fromParts(905, 1, 2); // a Friday
    struct Case {
        DateTime date;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        // Days and weekdays; longer runs are the full name, never a name and a number.
        {tuesday, "d", "4"},
        {tuesday, "dd", "04"},
        {lateSeptember, "d dd", "30 30"},
        {tuesday, "ddd", "Tu"},
        {tuesday, "dddd", "Tue"},
        {tuesday, "ddddd", "Tue"},
        {tuesday, "dddddddd", "Tue"},
        // Months.
        {tuesday, "M", "7"},
        {tuesday, "MM", "07"},
        {lateSeptember, "M MM", "9 09"},
        {tuesday, "MMM", "jl"},
        {tuesday, "d MMMM", "4 Jul"},
        {tuesday, "d MMMMMM", "4 Jul"},
        // Years: y without century and leading zero, yy with it, three or more the year.
        {lateSeptember, "d. MMMM y", "30. Sep 30"},
        {*DateTime::fromParts(2009, 9, 3), "y|yy|yyy|yyyy|yyyyy", "9|09|2009|2009|2009"},
        {*DateTime::fromParts(2000, 1, 1), "y|yy", "0|00"},
        {early, "y|yy|yyy|yyyy|yyyyy", "5|05|0905|0905|0905"},
        {lateSeptember, "yyyyy-MM-dd", "2030-09-30"},
        {lateSeptember, "yyyyyyyy", "2030"},
        // The era, however many g.
        {tuesday, "g", "A.D."},
        {tuesday, "gg yyyy", "A.D. 2006"},
        {tuesday, "ggg", "A.D."},
        {early, "ddddที่ d MMMM gg yyyy", "Friที่ 2 Jan A.D. 0905"},
        // The regional patterns of some locales.
        {tuesday, "dddd, d. MMMM yyyy", "Tue, 4. Jul 2006"},
        {tuesday, "dddd, MMMM d, yyyy", "Tue, Jul 4, 2006"},
        {tuesday, "ddd dd.MM.yy", "Tu 04.07.06"},
        {tuesday, "d/M/yyyy", "4/7/2006"},
        {tuesday, "yyyy年M月d日dddd", "2006年7月4日Tue"},
        // Quoted text, and two quotes for one.
        {tuesday, "yyyy'年'M'月'd'日'dddd", "2006年7月4日Tue"},
        {tuesday, "d 'de' MMMM 'de' yyyy", "4 de Jul de 2006"},
        {tuesday, "'dddd MMMM yyyy gg'", "dddd MMMM yyyy gg"},
        {tuesday, "'It''s' d", "It's 4"},
        {tuesday, "d''M", "4'7"},
        {tuesday, "''", "'"},
        {tuesday, "''''", "''"},
        {tuesday, "'unclosed d", "unclosed d"},
        // Everything else stands as it is, other letters too.
        {tuesday, "x ] G h H m s t D Y", "x ] G h H m s t D Y"},
        {tuesday, "", ""},
    };
    for (const Case& c : cases) {
        settings.longDatePattern = c.pattern;
        EXPECT_EQ(format::longDate(c.date, settings), c.expected) << c.pattern;
    }
}

TEST(Formats, TheMonthStandsAloneUnlessTheDayNumberIsBesideIt) {
    auto settings = oddSettings();
    const DateTime tuesday = *DateTime::fromParts(2006, 7, 4);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"MMMM yyyy", "July 2006"},
        {"MMMM d, yyyy", "Jul 4, 2006"},
        {"dd MMMM", "04 Jul"},
        {"dddd, MMMM yyyy", "Tue, July 2006"},
        {"ddd MMMM", "Tu July"},
        {"'d' MMMM", "d July"},
        {"'It''s d' MMMM", "It's d July"},
        {"MMMM ''d", "Jul '4"},
    };
    for (const Case& c : cases) {
        settings.longDatePattern = c.pattern;
        EXPECT_EQ(format::longDate(tuesday, settings), c.expected) << c.pattern;
    }
}

TEST(Formats, AnEraTheSettingsDoNotNameIsLeftOut) {
    auto settings = oddSettings();
    settings.eraName.clear();
    settings.longDatePattern = "gg yyyy|g";
    EXPECT_EQ(format::longDate(*DateTime::fromParts(2006, 7, 4), settings), " 2006|");
}
