#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

// The user's regional settings as far as the display needs them, all texts in UTF-8.
// Month names come in two forms: those used beside a day number ("14 lipca 2006"), and the
// stand-alone ones ("lipiec 2006"); where a language has only one form, both hold it.
struct RegionalSettings {
    std::array<std::string, 7> dayNames;      // Sunday first
    std::array<std::string, 7> shortDayNames; // Sunday first
    std::array<std::string, 12> monthNames;   // January first, beside a day number
    std::array<std::string, 12> standaloneMonthNames;
    std::array<std::string, 12> shortMonthNames;
    // The name of the era of our (Gregorian) years, "n. Chr." in German; empty where the
    // regional settings give none.
    std::string eraName;
    // A date picture as Windows and Qt write them: d to dddd, M to MMMM, y to yyyyy, g and gg,
    // text in single quotes ('' is a quote). See format::longDate.
    std::string longDatePattern;
    std::string groupSeparator;
    std::string timeSeparator;
};

// The separator between hours and minutes in a time pattern of the kind the regional settings
// give ("HH:mm:ss" gives ":", "H.mm" gives ".", "HH 'h' mm" gives " h "): what stands between
// the hour letters and the minute letters, quotes removed. ":" when the pattern has none.
std::string timeSeparatorOf(std::string_view timePattern);

} // namespace core
