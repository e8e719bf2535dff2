// The regional settings of named locales as the binding reads them, against the settings the
// countdown's own tests write out by hand: what those tests show a German or an American
// user is what such a user sees.
#include "core/countdown.h"
#include "core/formats.h"
#include "regional.h"
#include "regional_written.h"

#include <gtest/gtest.h>

using core::DateTime;

namespace {

// The captions of every day from before t999 of the default target to after it, at a time of
// day that shows a clock time with its separator: every weekday and month name, the long date
// with and without notes, grouped and ungrouped day counts.
void expectSameCaptions(const core::RegionalSettings& read, const core::RegionalSettings& written,
                        const char* locale) {
    const core::Target target{2006, 7, 14, 11, 0, 0};
    const DateTime first = *DateTime::fromParts(2003, 9, 1, 10, 55, 51);
    const DateTime last = *DateTime::fromParts(2006, 8, 1, 10, 55, 51);
    for (DateTime now = first; now <= last; now = now + std::chrono::days{1}) {
        ASSERT_EQ(core::buildCaptions(target, now, read), core::buildCaptions(target, now, written))
            << locale << " " << now.year() << "-" << now.month() << "-" << now.day();
    }
}

} // namespace

TEST(RegionalSettings, GermanAsTheBindingReadsItShowsWhatTheCountdownTestsExpect) {
    expectSameCaptions(regionalSettingsOf("de-DE"), written::german(), "de-DE");
}

TEST(RegionalSettings, AmericanAsTheBindingReadsItShowsWhatTheCountdownTestsExpect) {
    expectSameCaptions(regionalSettingsOf("en-US"), written::english(), "en-US");
}

// Polish and Finnish name a month in one case beside a day number and in another alone; a
// date without a day number shows the stand-alone name, as Windows writes it.
TEST(RegionalSettings, AMonthWithoutADayNumberTakesItsStandAloneName) {
    struct Case {
        const char* locale;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"pl-PL", "MMMM yyyy", "lipiec 2006"},
        {"pl-PL", "d MMMM yyyy", "14 lipca 2006"},
        {"fi-FI", "MMMM yyyy", "heinäkuu 2006"},
        {"fi-FI", "d. MMMM yyyy", "14. heinäkuuta 2006"},
    };
    for (const Case& c : cases) {
        auto settings = regionalSettingsOf(c.locale);
        settings.longDatePattern = c.pattern;
        EXPECT_EQ(core::format::longDate(*DateTime::fromParts(2006, 7, 14), settings), c.expected)
            << c.locale << " " << c.pattern;
    }
}
