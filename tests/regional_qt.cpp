#include "regional.h"

#include "platform/qt/qt_regional_settings.h"

#include <QLocale>
#include <QString>

core::RegionalSettings regionalSettingsOf(const char* localeName) {
    return platform::qt::regionalSettingsFrom(
        QLocale(QString::fromLatin1(localeName).replace(QLatin1Char('-'), QLatin1Char('_'))));
}
