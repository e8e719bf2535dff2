// The regional settings as Windows' national-language API gives them, for named locales and
// for the user's own settings.
#include "core/countdown.h"
#include "core/formats.h"
#include "core/utf16.h"
#include "platform/win32/win32_regional_settings.h"
#include "regional_written.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <string>

using core::DateTime;
using platform::win32::regionalSettingsFrom;

namespace {

std::string utf8(const wchar_t* text) {
    return core::toUtf8(reinterpret_cast<const char16_t*>(text));
}

// What Windows itself writes for a date picture; with no picture, the locale's long date.
std::string windowsDate(const wchar_t* locale, DateTime date, const wchar_t* picture) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.year());
    time.wMonth = static_cast<WORD>(date.month());
    time.wDay = static_cast<WORD>(date.day());
    wchar_t text[256];
    if (GetDateFormatEx(locale, picture ? 0 : DATE_LONGDATE, &time, picture, text, 256, nullptr) ==
        0) {
        return "(GetDateFormatEx failed)";
    }
    return utf8(text);
}

bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Sets the user's own long date picture for one test and puts the old one back afterwards.
class UsersLongDate {
public:
    explicit UsersLongDate(const wchar_t* picture) {
        wchar_t old[128];
        if (GetLocaleInfoEx(nullptr, LOCALE_SLONGDATE, old, 128) > 0) {
            m_old = old;
        }
        m_set = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, picture) != 0;
    }
    ~UsersLongDate() {
        if (m_set) {
            SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, m_old.c_str());
        }
    }
    UsersLongDate(const UsersLongDate&) = delete;
    UsersLongDate& operator=(const UsersLongDate&) = delete;
    bool isSet() const { return m_set; }

private:
    std::wstring m_old;
    bool m_set{false};
};

} // namespace

TEST(Win32RegionalSettings, NamesPatternAndSeparatorsOfNamedLocales) {
    struct Case {
        const wchar_t* locale;
        const char* friday;
        const char* sunday;
        const char* july; // as it stands inside a date
        const char* march;
        const char* longDate;
        const char* groupSeparator;
        const char* timeSeparator;
    };
    const Case cases[] = {
        {L"de-DE", "Freitag", "So.", "Juli", "März", "dddd, d. MMMM yyyy", ".", ":"},
        {L"en-US", "Friday", "Sun", "July", "Mar", "dddd, MMMM d, yyyy", ",", ":"},
        {L"de-CH", "Freitag", "So.", "Juli", "März", "dddd, d. MMMM yyyy", "’", ":"},
        // Polish takes another case of the month name inside a date ("lipiec" alone).
        {L"pl-PL", "piątek", "niedz.", "lipca", "mar", "dddd, d MMMM yyyy", "\u00A0", ":"},
        {L"it-IT", "venerdì", "dom", "luglio", "mar", "dddd d MMMM yyyy", ".", ":"},
    };
    for (const Case& c : cases) {
        const auto settings = regionalSettingsFrom(c.locale);
        EXPECT_EQ(settings.dayNames[5], c.friday) << c.friday;
        EXPECT_EQ(settings.shortDayNames[0], c.sunday) << c.friday;
        EXPECT_EQ(settings.monthNames[6], c.july) << c.friday;
        EXPECT_EQ(settings.shortMonthNames[2], c.march) << c.friday;
        EXPECT_EQ(settings.longDatePattern, c.longDate) << c.friday;
        EXPECT_EQ(settings.groupSeparator, c.groupSeparator) << c.friday;
        EXPECT_EQ(settings.timeSeparator, c.timeSeparator) << c.friday;
    }
}

TEST(Win32RegionalSettings, FinnishSeparatorsReachTheCaptions) {
    // Finnish writes the time with full stops and groups digits with a no-break space.
    const auto finnish = regionalSettingsFrom(L"fi-FI");
    ASSERT_EQ(finnish.timeSeparator, ".");
    const auto captions = core::buildCaptions(
        {2006, 7, 14, 11, 0, 0}, *core::DateTime::fromParts(2003, 10, 11, 10, 55, 51), finnish);
    EXPECT_EQ(captions.time, " Jetzt ist es 10.55.51 Uhr ");
    EXPECT_EQ(captions.countdown.substr(0, captions.countdown.find("\r\n")),
              "Es sind noch 1" + finnish.groupSeparator + "007 Tage,");
    EXPECT_NE(captions.countdown.find("\r\n11.00.00 Uhr"), std::string::npos);
}

// Every name in its place: a name read for the wrong day or month, or not read at all, shows.
TEST(Win32RegionalSettings, EveryNameOfAKnownLocaleStandsInItsPlace) {
    const auto german = regionalSettingsFrom(L"de-DE");
    const auto written = written::german();
    EXPECT_EQ(german.dayNames, written.dayNames);
    EXPECT_EQ(german.shortDayNames, written.shortDayNames);
    EXPECT_EQ(german.monthNames, written.monthNames);
    EXPECT_EQ(german.longDatePattern, written.longDatePattern);
    // Every month in the case it takes inside a date.
    const std::array<std::string, 12> polishMonths = {
        "stycznia", "lutego",   "marca",    "kwietnia",     "maja",      "czerwca",
        "lipca",    "sierpnia", "września", "października", "listopada", "grudnia"};
    EXPECT_EQ(regionalSettingsFrom(L"pl-PL").monthNames, polishMonths);
    EXPECT_EQ(german.standaloneMonthNames, written.standaloneMonthNames);
    const std::array<std::string, 12> polishStandaloneMonths = {
        "styczeń", "luty",     "marzec",   "kwiecień",    "maj",      "czerwiec",
        "lipiec",  "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
    EXPECT_EQ(regionalSettingsFrom(L"pl-PL").standaloneMonthNames, polishStandaloneMonths);
}

// The era of our Gregorian years, in the locale's language, also where the locale counts its
// years in another calendar by default: the Thai long date holds the era, and the Buddhist
// era beside a Gregorian year would be wrong by 543 years.
TEST(Win32RegionalSettings, TheEraIsTheGregorianOneInTheLocalesLanguage) {
    EXPECT_EQ(regionalSettingsFrom(L"de-DE").eraName, "n. Chr.");
    EXPECT_EQ(regionalSettingsFrom(L"ja-JP").eraName, "西暦");
    const auto thai = regionalSettingsFrom(L"th-TH");
    ASSERT_NE(thai.longDatePattern.find("gg"), std::string::npos) << thai.longDatePattern;
    EXPECT_EQ(thai.eraName, "ค.ศ.");
    EXPECT_EQ(core::format::longDate(*DateTime::fromParts(2030, 9, 30), thai),
              "วันจันทร์ที่ 30 กันยายน ค.ศ. 2030");
}

// The long dates of several locales and some pictures a user may type, as Windows writes them.
// Left out are the elements in which Wine departs from Windows' documentation: Wine pads "y" to
// two digits, writes the era once for every "g", and reads '' outside quotes as nothing.
TEST(Win32RegionalSettings, LongDatesReadAsWindowsWritesThem) {
    const wchar_t* const locales[] = {L"de-DE", L"en-US", L"fr-FR", L"pl-PL", L"ru-RU",
                                      L"fi-FI", L"ja-JP", L"ko-KR", L"ar-EG", L"cs-CZ"};
    const std::wstring pictures[] = {
        L"ddd, d. MMM yy", L"dddddd d MMMMM yyyyy", L"'Am' dd.MM.yyy 'um''s'", L"d/M/yyyy x",
        L"MMMM yyyy",      L"dddd, 'd' MMMM yyyy"};
    for (const wchar_t* locale : locales) {
        auto settings = regionalSettingsFrom(locale);
        wchar_t ownPicture[128];
        ASSERT_GT(GetLocaleInfoEx(locale, LOCALE_SLONGDATE, ownPicture, 128), 0);
        for (const std::wstring& picture : {std::wstring(ownPicture), pictures[0], pictures[1],
                                            pictures[2], pictures[3], pictures[4], pictures[5]}) {
            settings.longDatePattern = utf8(picture.c_str());
            for (int month = 1; month <= 12; ++month) {
                const DateTime date = *DateTime::fromParts(2000 + month, month, month + 2);
                EXPECT_EQ(core::format::longDate(date, settings),
                          windowsDate(locale, date, picture.c_str()))
                    << utf8(locale) << " " << settings.longDatePattern;
            }
        }
    }
}

// The user's own long date, as the program reads it, set here as a user sets it in the
// regional settings, is what Windows writes for it. Only under Wine, whose settings belong to
// the build, never to a person. (Years from 2010 on, and one "g": see above.)
TEST(Win32RegionalSettings, TheUsersOwnLongDateIsReadAndWrittenAsWindowsWritesIt) {
    if (!underWine()) {
        GTEST_SKIP() << "changes the user's regional settings";
    }
    const UsersLongDate picture(L"dddd d. MMMM y g");
    ASSERT_TRUE(picture.isSet());
    const auto settings = regionalSettingsFrom(nullptr);
    EXPECT_EQ(settings.longDatePattern, "dddd d. MMMM y g");
    EXPECT_FALSE(settings.eraName.empty());
    for (const DateTime date :
         {*DateTime::fromParts(2030, 9, 30), *DateTime::fromParts(2012, 1, 5)}) {
        EXPECT_EQ(core::format::longDate(date, settings), windowsDate(nullptr, date, nullptr));
    }
}

// A long date the user emptied in the regional settings would leave the target's date blank and
// the notes without one ("Am  wird es dreistellig"): the locale's own long date stands in.
TEST(Win32RegionalSettings, AnEmptiedLongDateFallsBackToTheLocalesOwn) {
    if (!underWine()) {
        GTEST_SKIP() << "changes the user's regional settings";
    }
    wchar_t own[128];
    ASSERT_GT(GetLocaleInfoEx(nullptr, LOCALE_SLONGDATE | LOCALE_NOUSEROVERRIDE, own, 128), 1);
    const UsersLongDate picture(L"");
    ASSERT_TRUE(picture.isSet());
    const auto settings = regionalSettingsFrom(nullptr);
    EXPECT_EQ(settings.longDatePattern, utf8(own));
    const auto captions = core::buildCaptions(
        {2006, 7, 14, 11, 0, 0}, *core::DateTime::fromParts(2003, 10, 11, 10, 55, 51), settings);
    EXPECT_EQ(captions.countdown.find(" Am  wird"), std::string::npos) << captions.countdown;
}
