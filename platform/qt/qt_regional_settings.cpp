#include "platform/qt/qt_regional_settings.h"

#include <QLocale>
#include <QString>

namespace platform::qt {

core::RegionalSettings regionalSettingsFrom(const QLocale& locale) {
    core::RegionalSettings settings;
    for (int day = 0; day < 7; ++day) {
        // Qt counts Monday as 1 and Sunday as 7; ours start on Sunday. The weekday stands
        // alone in the date line, so it takes the stand-alone name ("lauantai", where the
        // other form means "on Saturday"), the one form Windows knows too.
        const int qtDay = day == 0 ? 7 : day;
        settings.dayNames[static_cast<std::size_t>(day)] =
            locale.standaloneDayName(qtDay, QLocale::LongFormat).toStdString();
        settings.shortDayNames[static_cast<std::size_t>(day)] =
            locale.standaloneDayName(qtDay, QLocale::ShortFormat).toStdString();
    }
    for (int month = 1; month <= 12; ++month) {
        settings.monthNames[static_cast<std::size_t>(month - 1)] =
            locale.monthName(month, QLocale::LongFormat).toStdString();
        settings.standaloneMonthNames[static_cast<std::size_t>(month - 1)] =
            locale.standaloneMonthName(month, QLocale::LongFormat).toStdString();
        settings.shortMonthNames[static_cast<std::size_t>(month - 1)] =
            locale.monthName(month, QLocale::ShortFormat).toStdString();
    }
    // QLocale names no eras, and none of its date patterns holds an era letter, so the era
    // stays empty: a "g" the user writes is left out, as Windows leaves it out for a calendar
    // without eras.
    settings.longDatePattern = locale.dateFormat(QLocale::LongFormat).toStdString();
    settings.groupSeparator = locale.groupSeparator().toStdString();
    settings.timeSeparator =
        core::timeSeparatorOf(locale.timeFormat(QLocale::ShortFormat).toStdString());
    return settings;
}

} // namespace platform::qt
