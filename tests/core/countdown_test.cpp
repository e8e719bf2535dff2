#include "caption_lines.h"
#include "core/countdown.h"
#include "regional_written.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using core::DateTime;
using core::Target;
using written::english;
using written::german;

namespace {

DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *DateTime::fromParts(year, month, day, hour, minute, second);
}

constexpr Target target2006{2006, 7, 14, 11, 0, 0};

} // namespace

TEST(Countdown, FirstWorkedExample) {
    const auto captions = core::buildCaptions(target2006, at(2004, 3, 1, 8, 30, 15), german());
    EXPECT_EQ(captions.date, " Heute ist Montag, der 1. März 2004 ");
    EXPECT_EQ(captions.time, " Jetzt ist es 08:30:15 Uhr ");
    EXPECT_EQ(captions.countdown, "Es sind noch 865 Tage,\r\n"
                                  "02 Stunden 29 Minuten und 45 Sekunden\r\n"
                                  "bis zum\r\n"
                                  "Freitag, 14. Juli 2006\r\n"
                                  "11:00:00 Uhr\r\n"
                                  " Am Donnerstag, 6. April 2006 wird es zweistellig \r\n"
                                  " Aber nicht alle Tage sind Arbeitstage! ");
}

TEST(Countdown, SecondWorkedExampleShowsBothNotesThreeDigitFirst) {
    const auto captions = core::buildCaptions(target2006, at(2003, 10, 11, 10, 55, 51), german());
    EXPECT_EQ(captions.date, " Heute ist Samstag, der 11. Oktober 2003 ");
    EXPECT_EQ(captions.countdown, "Es sind noch 1.007 Tage,\r\n"
                                  "00 Stunden 04 Minuten und 09 Sekunden\r\n"
                                  "bis zum\r\n"
                                  "Freitag, 14. Juli 2006\r\n"
                                  "11:00:00 Uhr\r\n"
                                  " Am Sonntag, 19. Oktober 2003 wird es dreistellig \r\n"
                                  " Am Donnerstag, 6. April 2006 wird es zweistellig \r\n"
                                  " Aber nicht alle Tage sind Arbeitstage! ");
}

TEST(Countdown, AtAndAfterTheTarget) {
    struct Case {
        DateTime now;
        const char* days;
        const char* time;
    };
    const Case cases[] = {
        {at(2006, 7, 14, 11), "Es sind noch 0 Tage,", "00 Stunden 00 Minuten und 00 Sekunden"},
        {at(2006, 7, 14, 11, 0, 1), "Es sind noch -1 Tage,",
         "00 Stunden 00 Minuten und 01 Sekunden"},
        {at(2006, 7, 14, 17), "Es sind noch -1 Tage,", "06 Stunden 00 Minuten und 00 Sekunden"},
        {at(2006, 7, 15, 17), "Es sind noch -2 Tage,", "06 Stunden 00 Minuten und 00 Sekunden"},
        {at(2006, 7, 14, 10, 59, 59), "Es sind noch 0 Tage,",
         "00 Stunden 00 Minuten und 01 Sekunden"},
    };
    for (const Case& c : cases) {
        const auto text = lines(core::buildCaptions(target2006, c.now, german()).countdown);
        ASSERT_EQ(text.size(), 6u);
        EXPECT_EQ(text[0], c.days);
        EXPECT_EQ(text[1], c.time);
        EXPECT_EQ(text[5], " Aber nicht alle Tage sind Arbeitstage! ");
    }
}

// Which notes show, by day, around t999 and t99, for a target time after midnight and at it.
TEST(Countdown, NotesAppearUpToTheirDayAndNoLonger) {
    const char* const three = " Am Sonntag, 19. Oktober 2003 wird es dreistellig ";
    const char* const two = " Am Donnerstag, 6. April 2006 wird es zweistellig ";
    struct Case {
        Target target;
        DateTime now;
        std::vector<std::string> notes;
    };
    const Target midnight{2006, 7, 14, 0, 0, 0};
    const Case cases[] = {
        {target2006, at(2003, 10, 18, 23, 59, 59), {three, two}},
        {target2006, at(2003, 10, 19, 0, 0, 0), {three, two}},
        {target2006, at(2003, 10, 19, 12, 0, 0), {three, two}}, // after t999's clock time
        {target2006, at(2003, 10, 20, 0, 0, 0), {two}},
        {target2006, at(2006, 4, 6, 23, 59, 59), {two}},
        {target2006, at(2006, 4, 7, 0, 0, 0), {}},
        {midnight, at(2003, 10, 18, 23, 59, 59), {three, two}},
        {midnight, at(2003, 10, 19, 0, 0, 0), {two}},
        {midnight, at(2006, 4, 5, 12, 0, 0), {two}},
        {midnight, at(2006, 4, 6, 0, 0, 0), {}},
    };
    for (const Case& c : cases) {
        auto text = lines(core::buildCaptions(c.target, c.now, german()).countdown);
        const std::vector<std::string> notes(text.begin() + 5, text.end() - 1);
        EXPECT_EQ(notes, c.notes) << c.now.year() << "-" << c.now.month() << "-" << c.now.day()
                                  << " " << c.now.hour() << "h, target hour " << int{c.target.hour};
    }
}

TEST(Countdown, HourOf25CountsToOneOClockNextDay) {
    const auto text =
        lines(core::buildCaptions({2006, 7, 14, 25, 0, 0}, at(2006, 7, 14, 23, 0, 0), german())
                  .countdown);
    EXPECT_EQ(text[0], "Es sind noch 0 Tage,");
    EXPECT_EQ(text[1], "02 Stunden 00 Minuten und 00 Sekunden");
    EXPECT_EQ(text[3], "Samstag, 15. Juli 2006");
    EXPECT_EQ(text[4], "01:00:00 Uhr");
}

TEST(Countdown, LargeDayCountsAreGrouped) {
    const auto now = at(2006, 7, 14, 11) - std::chrono::days{35'000};
    const auto text = lines(core::buildCaptions(target2006, now, german()).countdown);
    EXPECT_EQ(text[0], "Es sind noch 35.000 Tage,");
}

TEST(Countdown, EnglishSettingsChangeNamesPatternAndSeparators) {
    const auto captions = core::buildCaptions(target2006, at(2003, 10, 11, 10, 55, 51), english());
    EXPECT_EQ(captions.date, " Heute ist Saturday, der 11. October 2003 ");
    EXPECT_EQ(captions.time, " Jetzt ist es 10:55:51 Uhr ");
    const auto text = lines(captions.countdown);
    EXPECT_EQ(text[0], "Es sind noch 1,007 Tage,");
    EXPECT_EQ(text[3], "Friday, July 14, 2006");
    EXPECT_EQ(text[5], " Am Sunday, October 19, 2003 wird es dreistellig ");
}

TEST(Countdown, AnInvalidTargetIsReportedNotCounted) {
    const auto captions = core::buildCaptions({2006, 2, 30, 0, 0, 0}, at(2006, 1, 1), german());
    EXPECT_EQ(captions.countdown, "Das Zieldatum ist ungültig.");
    EXPECT_EQ(captions.time, " Jetzt ist es 00:00:00 Uhr ");
}
