#include "core/clock_reading.h"

#include <gtest/gtest.h>

using core::ClockReading;
using core::DateTime;

namespace {

ClockReading at(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return {*DateTime::fromParts(year, month, day, hour, minute, second), millisecond};
}

} // namespace

// Each tick is set from the clock reading it made: for the moment the clock shows its next
// second, never longer than a second ahead, whatever second the clock shows.
TEST(ClockReading, TheNextTickComesAsTheClockShowsItsNextSecond) {
    struct Case {
        const char* what;
        ClockReading reading;
        int wait;
    };
    const Case cases[] = {
        {"at the change of the second", at(2026, 12, 15, 10, 0, 0, 0), 1000},
        {"just after it", at(2026, 12, 15, 10, 0, 0, 1), 999},
        {"a tick some milliseconds late", at(2026, 12, 15, 10, 0, 0, 16), 984},
        {"in the middle of the second", at(2026, 12, 15, 10, 0, 0, 500), 500},
        {"just before the change: only the rest of the second", at(2026, 12, 15, 10, 0, 0, 999), 1},
        {"two milliseconds before it", at(2026, 12, 15, 10, 0, 0, 998), 2},
        {"the clock set back an hour", at(2026, 12, 15, 9, 0, 0, 250), 750},
        {"set back across midnight, just before the change", at(2026, 12, 14, 23, 59, 59, 999), 1},
        {"set forward a year, at its change", at(2027, 12, 15, 10, 0, 0, 0), 1000},
        {"set forward a day, late in its second", at(2026, 12, 16, 10, 0, 0, 990), 10},
        {"the last second of the years shown", at(9999, 12, 31, 23, 59, 59, 700), 300},
        {"a millisecond past the last one of a second", at(2026, 12, 15, 10, 0, 0, 1000), 1},
        {"a millisecond before the first", at(2026, 12, 15, 10, 0, 0, -1), 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::millisecondsToNextSecond(c.reading), c.wait) << c.what;
    }
}
