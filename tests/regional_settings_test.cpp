// The regional settings of named locales as the binding reads them, against the settings the
// countdown's own tests write out by hand: what those tests show a German or an American
// user is what such a user sees.
#include "core/countdown.h"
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
