#include "core/formats.h"

#include <cstdlib>
#include <string_view>

namespace core::format {

namespace {

std::string hoursMinutesSeconds(std::int64_t secondOfDay, const RegionalSettings& settings) {
    // [0, 86399]
    return zeroPadded(secondOfDay / 3600, 2) + settings.timeSeparator +
           zeroPadded(secondOfDay / 60 % 60, 2) + settings.timeSeparator +
           zeroPadded(secondOfDay % 60, 2);
}

std::size_t runLength(std::string_view pattern, std::size_t at) {
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at]) {
        ++end;
    }
    return end - at;
}

} // namespace

std::string weekdayName(DateTime value, const RegionalSettings& settings) {
    return settings.dayNames[value.weekday().c_encoding()];
}

std::string dayMonthYear(DateTime value, const RegionalSettings& settings) {
    return std::to_string(value.day()) + ". " +
           settings.monthNames[static_cast<std::size_t>(value.month() - 1)] + " " +
           zeroPadded(value.year(), 4) + " ";
}

std::string clockTime(DateTime value, const RegionalSettings& settings) {
    return hoursMinutesSeconds(value.secondOfDay(), settings);
}

std::string differenceTime(std::int64_t seconds, const RegionalSettings& settings) {
    // The fraction of a negative day count is taken without its sign.
    const std::int64_t magnitude = seconds < 0 ? -seconds : seconds;
    return hoursMinutesSeconds(magnitude % DateTime::secondsPerDay, settings);
}

std::string groupedNumber(std::int64_t number, const RegionalSettings& settings) {
    const bool negative = number < 0;
    // Work on the unsigned magnitude so that the smallest 64-bit number has one too.
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(number)
                                             : static_cast<std::uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string result = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            result += settings.groupSeparator;
        }
        result += digits[i];
    }
    return result;
}

std::string longDate(DateTime value, const RegionalSettings& settings) {
    const std::string_view pattern = settings.longDatePattern;
    const auto monthIndex = static_cast<std::size_t>(value.month() - 1);
    std::string result;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char letter = pattern[at];
        if (letter == '\'') {
            // Quoted text; two quotes in a row stand for one quote, inside quotes or not.
            ++at;
            if (at < pattern.size() && pattern[at] == '\'') {
                result += '\'';
                ++at;
                continue;
            }
            while (at < pattern.size()) {
                if (pattern[at] == '\'') {
                    if (at + 1 < pattern.size() && pattern[at + 1] == '\'') {
                        result += '\'';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                result += pattern[at++];
            }
            continue;
        }
        const std::size_t run = runLength(pattern, at);
        if (letter == 'd') {
            const std::size_t used = run < 4 ? run : 4;
            switch (used) {
            case 1:
                result += std::to_string(value.day());
                break;
            case 2:
                result += zeroPadded(value.day(), 2);
                break;
            case 3:
                result += settings.shortDayNames[value.weekday().c_encoding()];
                break;
            default:
                result += settings.dayNames[value.weekday().c_encoding()];
                break;
            }
            at += used;
        } else if (letter == 'M') {
            const std::size_t used = run < 4 ? run : 4;
            switch (used) {
            case 1:
                result += std::to_string(value.month());
                break;
            case 2:
                result += zeroPadded(value.month(), 2);
                break;
            case 3:
                result += settings.shortMonthNames[monthIndex];
                break;
            default:
                result += settings.monthNames[monthIndex];
                break;
            }
            at += used;
        } else if (letter == 'y' && run >= 2) {
            if (run >= 4) {
                result += zeroPadded(value.year(), 4);
                at += 4;
            } else {
                result += zeroPadded(value.year() % 100, 2);
                at += 2;
            }
        } else {
            result += letter;
            ++at;
        }
    }
    return result;
}

std::string zeroPadded(std::int64_t number, int width) {
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string twoDigits(std::int64_t number) {
    return number < 0 ? "-" + zeroPadded(-number, 2) : zeroPadded(number, 2);
}

} // namespace core::format
