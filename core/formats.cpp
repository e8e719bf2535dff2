#include "core/formats.h"

#include <cstdlib>
#include <string_view>

namespace core::format {

namespace {

std::string hoursMinutesSeconds(std::chrono::hh_mm_ss<std::chrono::seconds> time,
                                const RegionalSettings& settings) {
    return zeroPadded(time.hours().count(), 2) + settings.timeSeparator +
           zeroPadded(time.minutes().count(), 2) + settings.timeSeparator +
           zeroPadded(time.seconds().count(), 2);
}

std::size_t runLength(std::string_view pattern, std::size_t at) {
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at]) {
        ++end;
    }
    return end - at;
}

// A day or month field of a date picture by the length of its run: the number, the number
// with a leading zero, the short name, the full name.
std::string numberOrName(int number, std::size_t run, const std::string& shortName,
                         const std::string& name) {
    switch (run) {
    case 1:
        return std::to_string(number);
    case 2:
        return zeroPadded(number, 2);
    case 3:
        return shortName;
    default:
        return name;
    }
}

// Appends the quoted text that starts with the quote at `at` and returns where the pattern
// goes on. Two quotes in a row stand for one quote, inside quotes or outside; a quote that is
// never closed runs to the end.
std::size_t appendQuoted(std::string_view pattern, std::size_t at, std::string& result) {
    ++at;
    if (at < pattern.size() && pattern[at] == '\'') {
        result += '\'';
        return at + 1;
    }
    while (at < pattern.size()) {
        if (pattern[at] != '\'') {
            result += pattern[at++];
        } else if (at + 1 < pattern.size() && pattern[at + 1] == '\'') {
            result += '\'';
            at += 2;
        } else {
            return at + 1;
        }
    }
    return at;
}

// Whether the pattern shows the day's number (d or dd; ddd and dddd are weekday names) outside
// quoted text. Windows names the month in the case it takes beside a day number only then.
bool hasDayNumber(std::string_view pattern) {
    std::string quoted;
    std::size_t at = 0;
    while (at < pattern.size()) {
        if (pattern[at] == '\'') {
            at = appendQuoted(pattern, at, quoted);
            continue;
        }
        const std::size_t run = runLength(pattern, at);
        if (pattern[at] == 'd' && run <= 2) {
            return true;
        }
        at += run;
    }
    return false;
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
    return hoursMinutesSeconds(value.timeOfDay(), settings);
}

std::string differenceTime(std::chrono::seconds difference, const RegionalSettings& settings) {
    // The fraction of a negative day count is taken without its sign.
    return hoursMinutesSeconds(
        std::chrono::hh_mm_ss{std::chrono::abs(difference) % std::chrono::days{1}}, settings);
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
    const auto weekday = value.weekday().c_encoding();
    const auto monthIndex = static_cast<std::size_t>(value.month() - 1);
    const auto& monthNames =
        hasDayNumber(pattern) ? settings.monthNames : settings.standaloneMonthNames;
    std::string result;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char letter = pattern[at];
        if (letter == '\'') {
            at = appendQuoted(pattern, at, result);
            continue;
        }
        // Windows reads a run longer than a letter's longest form as that form, so that
        // "ddddd" is the weekday and "yyyyy" the year, and never repeats a field.
        const std::size_t run = runLength(pattern, at);
        at += run;
        switch (letter) {
        case 'd':
            result += numberOrName(value.day(), run, settings.shortDayNames[weekday],
                                   settings.dayNames[weekday]);
            break;
        case 'M':
            result += numberOrName(value.month(), run, settings.shortMonthNames[monthIndex],
                                   monthNames[monthIndex]);
            break;
        case 'y':
            // As on Windows, "y" is the year of the century without a leading zero; Qt has
            // no "y" (or "yyy") of its own and prints the letter.
            result += run == 1   ? std::to_string(value.year() % 100)
                      : run == 2 ? zeroPadded(value.year() % 100, 2)
                                 : zeroPadded(value.year(), 4);
            break;
        case 'g':
            // "g" and "gg" are the same element. Without an era name it is left out, as
            // Windows leaves it out for a calendar that has no era.
            result += settings.eraName;
            break;
        default:
            result.append(pattern.substr(at - run, run));
            break;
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

std::string twoDigits(unsigned number) {
    return zeroPadded(number, 2);
}

} // namespace core::format
