#pragma once

#include "core/date_time.h"
#include "core/regional_settings.h"

#include <chrono>
#include <cstdint>
#include <string>

// The display formats of the countdown window, named after the format strings they stand for.
namespace core::format {

// "dddd": the full weekday name.
std::string weekdayName(DateTime value, const RegionalSettings& settings);

// "d. mmmm yyyy ": day without leading zero, full stop, month name, four-digit year and a
// closing space.
std::string dayMonthYear(DateTime value, const RegionalSettings& settings);

// "hh:mm:ss" of a clock value.
std::string clockTime(DateTime value, const RegionalSettings& settings);

// "hh:mm:ss" of a signed difference: the time-of-day part of |difference|.
std::string differenceTime(std::chrono::seconds difference, const RegionalSettings& settings);

// "#,##0": grouped in thousands, a minus sign before negative numbers.
std::string groupedNumber(std::int64_t number, const RegionalSettings& settings);

// "Long Date": the regional long date pattern, without time. The pattern is read as Windows
// reads a date picture, which Qt's own patterns also follow:
//   d    day of the month, dd with a leading zero; ddd and dddd (or more) the weekday's short
//        and full name;
//   M    month number, MM with a leading zero; MMM and MMMM (or more) the month's short and
//        full name, the full name in its stand-alone form unless the pattern has a d or dd;
//   y    year of the century without leading zero, yy with it; yyy and more the whole year in
//        at least four digits;
//   g    (any number of them) the era name, nothing when the settings name no era;
//   '…'  text as it stands; two quotes in a row, inside quotes or outside, are one quote.
// A run of one letter is one element, however long. Everything else stands as it is.
std::string longDate(DateTime value, const RegionalSettings& settings);

// "00": at least two digits, with a leading zero.
std::string twoDigits(unsigned number);

// A non-negative number with leading zeros to at least `width` digits.
std::string zeroPadded(std::int64_t number, int width);

} // namespace core::format
