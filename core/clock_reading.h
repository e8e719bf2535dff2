#pragma once

#include "core/date_time.h"

#include <algorithm>

namespace core {

// One reading of the local clock: the whole second it shows, and how many milliseconds of that
// second have passed. Both come from the same look at the clock, so that they belong together.
struct ClockReading {
    DateTime time;
    int millisecond{0}; // [0, 999]
};

// How long from this reading until the clock shows its next second, in milliseconds: [1, 1000].
// A tick set for then shows each second as it comes, and wakes once a second. A tick that comes
// a little early finds the old second still showing and is set for the rest of it, not for a
// whole second. The wait never exceeds a second, so a clock set back or forward is shown within
// a second, whatever the phase of its new seconds.
constexpr int millisecondsToNextSecond(const ClockReading& reading) {
    constexpr int second = 1000;
    return second - std::clamp(reading.millisecond, 0, second - 1);
}

} // namespace core
