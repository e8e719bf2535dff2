#include "platform/win32/win32_regional_settings.h"

#include "core/utf16.h"

#include <windows.h>

namespace platform::win32 {

namespace {

// A text the national-language API wrote, of `length` characters with its closing zero; a
// length of 0 means the call failed.
std::string utf8(const wchar_t* text, int length) {
    if (length <= 1) {
        return {};
    }
    return core::toUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text), std::size_t(length - 1)));
}

std::string localeText(const wchar_t* localeName, LCTYPE type) {
    wchar_t text[128];
    return utf8(text, GetLocaleInfoEx(localeName, type, text, static_cast<int>(std::size(text))));
}

// The era name of the Gregorian calendar in the locale's language ("n. Chr.", "西暦"). It is
// the Gregorian one even where the locale counts in another calendar (Thai, Japanese eras):
// the program's dates are Gregorian, so only this era belongs beside their years.
std::string gregorianEraName(const wchar_t* localeName) {
    wchar_t text[64];
    return utf8(text, GetCalendarInfoEx(localeName, CAL_GREGORIAN, nullptr, CAL_SERASTRING, text,
                                        static_cast<int>(std::size(text)), nullptr));
}

} // namespace

core::RegionalSettings regionalSettingsFrom(const wchar_t* localeName) {
    // The names' constants are numbered in a row, the days from Monday.
    static_assert(LOCALE_SDAYNAME7 == LOCALE_SDAYNAME1 + 6 &&
                  LOCALE_SABBREVDAYNAME7 == LOCALE_SABBREVDAYNAME1 + 6 &&
                  LOCALE_SMONTHNAME12 == LOCALE_SMONTHNAME1 + 11 &&
                  LOCALE_SABBREVMONTHNAME12 == LOCALE_SABBREVMONTHNAME1 + 11);
    core::RegionalSettings settings;
    for (LCTYPE day = 0; day < 7; ++day) {
        // Windows counts Monday as day 1 and Sunday as day 7; ours start on Sunday.
        const LCTYPE fromMonday = (day + 6) % 7;
        settings.dayNames[day] = localeText(localeName, LOCALE_SDAYNAME1 + fromMonday);
        settings.shortDayNames[day] = localeText(localeName, LOCALE_SABBREVDAYNAME1 + fromMonday);
    }
    for (LCTYPE month = 0; month < 12; ++month) {
        // Languages such as Polish or Russian name the month in another case beside a day
        // number than alone.
        settings.monthNames[month] =
            localeText(localeName, (LOCALE_SMONTHNAME1 + month) | LOCALE_RETURN_GENITIVE_NAMES);
        settings.standaloneMonthNames[month] = localeText(localeName, LOCALE_SMONTHNAME1 + month);
        settings.shortMonthNames[month] = localeText(
            localeName, (LOCALE_SABBREVMONTHNAME1 + month) | LOCALE_RETURN_GENITIVE_NAMES);
    }
    settings.eraName = gregorianEraName(localeName);
    // The user may have emptied the long date in the regional settings (the registry keeps
    // any text); the program then takes the locale's own rather than show the target's date
    // as nothing and the notes as "Am  wird es dreistellig".
    settings.longDatePattern = localeText(localeName, LOCALE_SLONGDATE);
    if (settings.longDatePattern.empty()) {
        settings.longDatePattern = localeText(localeName, LOCALE_SLONGDATE | LOCALE_NOUSEROVERRIDE);
    }
    settings.groupSeparator = localeText(localeName, LOCALE_STHOUSAND);
    settings.timeSeparator = core::timeSeparatorOf(localeText(localeName, LOCALE_STIMEFORMAT));
    return settings;
}

} // namespace platform::win32
