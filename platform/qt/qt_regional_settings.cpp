#include "platform/qt/qt_regional_settings.h"

#include <QLocale>
#include <QString>

namespace platform::qt {

namespace {

// The separator between hours and minutes in the locale's short time format ("HH:mm" gives
// ":", "H.mm" gives "."); quoted text in the pattern is taken without its quotes.
std::string timeSeparatorOf(const QLocale& locale) {
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype hour = pattern.indexOf(QLatin1Char('H'), 0, Qt::CaseInsensitive);
    if (hour < 0) {
        return ":";
    }
    qsizetype at = hour;
    while (at < pattern.size() && pattern[at].toLower() == QLatin1Char('h')) {
        ++at;
    }
    QString separator;
    while (at < pattern.size() && pattern[at] != QLatin1Char('m')) {
        if (pattern[at] != QLatin1Char('\'')) {
            separator += pattern[at];
        }
        ++at;
    }
    return separator.isEmpty() ? std::string(":") : separator.toStdString();
}

} // namespace

core::RegionalSettings regionalSettingsFrom(const QLocale& locale) {
    core::RegionalSettings settings;
    for (int day = 0; day < 7; ++day) {
        // Qt counts Monday as 1 and Sunday as 7; ours start on Sunday.
        const int qtDay = day == 0 ? 7 : day;
        settings.dayNames[static_cast<std::size_t>(day)] =
            locale.dayName(qtDay, QLocale::LongFormat).toStdString();
        settings.shortDayNames[static_cast<std::size_t>(day)] =
            locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
    }
    for (int month = 1; month <= 12; ++month) {
        settings.monthNames[static_cast<std::size_t>(month - 1)] =
            locale.monthName(month, QLocale::LongFormat).toStdString();
        settings.shortMonthNames[static_cast<std::size_t>(month - 1)] =
            locale.monthName(month, QLocale::ShortFormat).toStdString();
    }
    settings.longDatePattern = locale.dateFormat(QLocale::LongFormat).toStdString();
    settings.groupSeparator = locale.groupSeparator().toStdString();
    settings.timeSeparator = timeSeparatorOf(locale);
    return settings;
}

} // namespace platform::qt
