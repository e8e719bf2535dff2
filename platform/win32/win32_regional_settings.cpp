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
    // Windows counts Monday as day 1 and Sunday as day 7; ours start on Sunday.
    constexpr LCTYPE dayNames[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2,
                                    LOCALE_SDAYNAME3, LOCALE_SDAYNAME4, LOCALE_SDAYNAME5,
                                    LOCALE_SDAYNAME6};
    constexpr LCTYPE shortDayNames[7] = {LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1,
                                         LOCALE_SABBREVDAYNAME2, LOCALE_SABBREVDAYNAME3,
                                         LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5,
                                         LOCALE_SABBREVDAYNAME6};
    constexpr LCTYPE monthNames[12] = {
        LOCALE_SMONTHNAME1, LOCALE_SMONTHNAME2,  LOCALE_SMONTHNAME3,  LOCALE_SMONTHNAME4,
        LOCALE_SMONTHNAME5, LOCALE_SMONTHNAME6,  LOCALE_SMONTHNAME7,  LOCALE_SMONTHNAME8,
        LOCALE_SMONTHNAME9, LOCALE_SMONTHNAME10, LOCALE_SMONTHNAME11, LOCALE_SMONTHNAME12};
    constexpr LCTYPE shortMonthNames[12] = {
        LOCALE_SABBREVMONTHNAME1,  LOCALE_SABBREVMONTHNAME2,  LOCALE_SABBREVMONTHNAME3,
        LOCALE_SABBREVMONTHNAME4,  LOCALE_SABBREVMONTHNAME5,  LOCALE_SABBREVMONTHNAME6,
        LOCALE_SABBREVMONTHNAME7,  LOCALE_SABBREVMONTHNAME8,  LOCALE_SABBREVMONTHNAME9,
        LOCALE_SABBREVMONTHNAME10, LOCALE_SABBREVMONTHNAME11, LOCALE_SABBREVMONTHNAME12};

    core::RegionalSettings settings;
    for (std::size_t day = 0; day < 7; ++day) {
        settings.dayNames[day] = localeText(localeName, dayNames[day]);
        settings.shortDayNames[day] = localeText(localeName, shortDayNames[day]);
    }
    for (std::size_t month = 0; month < 12; ++month) {
        // Languages such as Polish or Russian name the month in another case beside a day
        // number than alone.
        settings.monthNames[month] =
            localeText(localeName, monthNames[month] | LOCALE_RETURN_GENITIVE_NAMES);
        settings.standaloneMonthNames[month] = localeText(localeName, monthNames[month]);
        settings.shortMonthNames[month] =
            localeText(localeName, shortMonthNames[month] | LOCALE_RETURN_GENITIVE_NAMES);
    }
    settings.eraName = gregorianEraName(localeName);
    settings.longDatePattern = localeText(localeName, LOCALE_SLONGDATE);
    settings.groupSeparator = localeText(localeName, LOCALE_STHOUSAND);
    settings.timeSeparator = core::timeSeparatorOf(localeText(localeName, LOCALE_STIMEFORMAT));
    return settings;
}

} // namespace platform::win32
