#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace platform::qt {

QtTranslations::QtTranslations(const QLocale& locale) {
    m_loaded = m_qtbase.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_loaded) {
        QCoreApplication::installTranslator(&m_qtbase);
    }
    // Set explicitly, the direction is no longer taken from the catalogue.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

QtTranslations::~QtTranslations() {
    if (m_loaded) {
        QCoreApplication::removeTranslator(&m_qtbase);
    }
}

} // namespace platform::qt
