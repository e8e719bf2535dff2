#pragma once

#include "core/regional_settings.h"

// Regional settings written out by hand, as a German and an American user's system gives them,
// so that the countdown's own tests need no binding and no locale data of the machine. The
// bindings' tests check that they read the same.
namespace written {

inline core::RegionalSettings german() {
    core::RegionalSettings settings;
    settings.dayNames = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                         "Donnerstag", "Freitag", "Samstag"};
    settings.shortDayNames = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."};
    settings.monthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                           "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    settings.standaloneMonthNames = settings.monthNames;
    settings.shortMonthNames = {"Jan.", "Feb.", "März", "Apr.", "Mai",  "Juni",
                                "Juli", "Aug.", "Sep.", "Okt.", "Nov.", "Dez."};
    settings.eraName = "n. Chr.";
    settings.longDatePattern = "dddd, d. MMMM yyyy";
    settings.groupSeparator = ".";
    settings.timeSeparator = ":";
    return settings;
}

inline core::RegionalSettings english() {
    core::RegionalSettings settings;
    settings.dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                         "Thursday", "Friday", "Saturday"};
    settings.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    settings.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    settings.standaloneMonthNames = settings.monthNames;
    settings.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    settings.eraName = "AD";
    settings.longDatePattern = "dddd, MMMM d, yyyy";
    settings.groupSeparator = ",";
    settings.timeSeparator = ":";
    return settings;
}

} // namespace written
