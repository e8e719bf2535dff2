#pragma once

#include "core/date_time.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace core {

// The six target fields as the main window keeps them. The time fields are not limited to
// their usual ranges: they are summed as a duration and carry into the following units.
struct Target {
    std::int32_t year{0};
    std::int32_t month{0};
    std::int32_t day{0};
    std::uint8_t hour{0};
    std::uint8_t minute{0};
    std::uint8_t second{0};

    friend bool operator==(const Target&, const Target&) = default;
};

inline constexpr Target defaultTarget{2006, 7, 14, 11, 0, 0};

// The calendar date of the three date fields, each narrowed to 16-bit signed first. Nothing
// when a field does not fit 16 bits or the date is not a real one within the years 100 to 9999.
std::optional<DateTime> composeDate(std::int32_t year, std::int32_t month, std::int32_t day);

// hour hours + minute minutes + second seconds: [0 s, 933 555 s].
constexpr std::chrono::seconds durationSeconds(std::uint8_t hour, std::uint8_t minute,
                                               std::uint8_t second) {
    return std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second};
}

// The instant the countdown runs to: the date plus the time fields as a duration. Nothing
// when the date is invalid or the carry leaves the years 100 to 9999.
std::optional<DateTime> composeTarget(const Target& target);

} // namespace core
