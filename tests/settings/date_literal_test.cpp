#include "settings/date_literal.h"

#include <gtest/gtest.h>

using core::DateTime;
using settings::formatDateLiteral;
using settings::parseDateLiteral;
using namespace std::chrono_literals;

TEST(DateLiteral, TheThreeFormsAndTheirReading) {
    struct Case {
        DateTime value;
        const char* literal;
    };
    const Case cases[] = {
        {*DateTime::fromParts(2006, 7, 14), "#2006-07-14#"},
        {*DateTime::fromParts(2006, 7, 14, 11, 0, 0), "#2006-07-14 11:00:00#"},
        {DateTime{settings::zeroDate + 11h}, "#11:00:00#"},
        {DateTime{settings::zeroDate + 25h}, "#1899-12-31 01:00:00#"},
        {DateTime{settings::zeroDate + 24h}, "#1899-12-31#"},
        {DateTime{settings::zeroDate}, "#00:00:00#"},
        {*DateTime::fromParts(100, 1, 1), "#0100-01-01#"},
        {*DateTime::fromParts(9999, 12, 31, 23, 59, 59), "#9999-12-31 23:59:59#"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDateLiteral(c.value), c.literal);
        EXPECT_EQ(parseDateLiteral(c.literal), c.value) << c.literal;
    }
}

TEST(DateLiteral, ToleratesSpacesAroundAndShortFields) {
    EXPECT_EQ(parseDateLiteral("  #2006-07-14#\t"), DateTime::fromParts(2006, 7, 14));
    EXPECT_EQ(parseDateLiteral("#2006-7-4#"), DateTime::fromParts(2006, 7, 4));
    EXPECT_EQ(parseDateLiteral("#9:05:00#"), DateTime{settings::zeroDate + 9h + 5min});
}

TEST(DateLiteral, RefusesWhatIsNotALiteralOrNotAValidDate) {
    const char* const cases[] = {
        "",
        "#",
        "##",
        "2006-07-14",
        "#2006-07-14",
        "\"2006-07-14\"",
        "#2006-02-30#",
        "#0099-12-31#",
        "#10000-01-01#",
        "#06-07-14#",
        "#2006-07-14 24:00:00#",
        "#2006-07-14 11:60:00#",
        "#11:00#",
        "#11:00:00:00#",
        "#2006-07-14  11:00:00#",
        "#2006-07-14 11:00:00 x#",
        "#+2006-07-14#",
        "#2006--7-14#",
        "#-1:00:00#",
        "#2006-07-14\x00#",
        "#\xff\xfe#",
        "#99999999999999999999-01-01#",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(parseDateLiteral(text)) << text;
    }
}

TEST(DateLiteral, TellsAWrongFormFromADayOrTimeThatDoesNotExist) {
    using settings::LiteralProblem;
    const std::pair<const char*, LiteralProblem> cases[] = {
        {"#2007-02-29#", LiteralProblem::NoSuchDay},
        {"#2007-02-30#", LiteralProblem::NoSuchDay},
        {"#2006-00-10#", LiteralProblem::NoSuchDay},
        {"#2006-04-31 10:00:00#", LiteralProblem::NoSuchDay},
        {"#0099-12-31#", LiteralProblem::OutOfRange},
        {"#0000-01-01#", LiteralProblem::OutOfRange},
        {"#0050-02-30#", LiteralProblem::OutOfRange},
        {"#25:00:00#", LiteralProblem::NoSuchTime},
        {"#23:60:00#", LiteralProblem::NoSuchTime},
        {"#2006-07-14 24:00:00#", LiteralProblem::NoSuchTime},
        {"#2006-07-14", LiteralProblem::Form},
        {"#10000-01-01#", LiteralProblem::Form},
        {"#11:00#", LiteralProblem::Form},
        {"#-1:00:00#", LiteralProblem::Form},
    };
    for (const auto& [text, problem] : cases) {
        const auto reading = settings::readDateLiteral(text);
        EXPECT_FALSE(reading.value) << text;
        EXPECT_EQ(reading.problem, problem) << text;
    }
}
