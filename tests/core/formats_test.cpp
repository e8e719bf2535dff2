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
    settings.shortMonthNames = {"ja", "fe", "mr", "ap", "my", "jn",
                                "jl", "au", "se", "oc", "no", "de"};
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
        EXPECT_EQ(format::differenceTime(seconds, settings), expected) << seconds;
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

TEST(Formats, LongDatePatterns) {
    auto settings = oddSettings();
    const DateTime date = *DateTime::fromParts(2006, 7, 4, 23, 0, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"dddd, d. MMMM yyyy", "Tue, 4. Jul 2006"},
        {"dddd, MMMM d, yyyy", "Tue, Jul 4, 2006"},
        {"ddd dd.MM.yy", "Tu 04.07.06"},
        {"d/M/yyyy", "4/7/2006"},
        {"MMM", "jl"},
        {"yyyy'年'M'月'd'日'dddd", "2006年7月4日Tue"},
        {"d 'de' MMMM 'de' yyyy", "4 de Jul de 2006"},
        {"'It''s' d", "It's 4"},
        {"d''M", "4'7"},
        {"'unclosed d", "unclosed d"},
        {"ddddd", "Tue4"},
        {"y", "y"},
        {"", ""},
    };
    for (const auto& [pattern, expected] : cases) {
        settings.longDatePattern = pattern;
        EXPECT_EQ(format::longDate(date, settings), expected) << pattern;
    }
}
