#include "core/target.h"

#include <limits>

namespace core {

namespace {

bool fitsInt16(std::int32_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

std::optional<DateTime> composeDate(std::int32_t year, std::int32_t month, std::int32_t day) {
    if (!fitsInt16(year) || !fitsInt16(month) || !fitsInt16(day)) {
        return std::nullopt;
    }
    return DateTime::fromParts(year, month, day);
}

std::optional<DateTime> composeTarget(const Target& target) {
    const auto date = composeDate(target.year, target.month, target.day);
    if (!date) {
        return std::nullopt;
    }
    const DateTime instant = *date + durationSeconds(target.hour, target.minute, target.second);
    if (!instant.isInRange()) {
        return std::nullopt;
    }
    return instant;
}

} // namespace core
