// The regional settings Qt's locale data gives, where they differ from what a user of Windows
// sees.
#include "core/countdown.h"
#include "platform/qt/qt_regional_settings.h"

#include <QLocale>

#include <gtest/gtest.h>

// Finnish names a weekday in one form alone ("lauantai") and in another for "on Saturday"
// ("lauantaina"). The date line names the day alone, as Windows writes it.
TEST(QtRegionalSettings, TheDateLineNamesTheWeekdayInItsStandAloneForm) {
    const core::RegionalSettings finnish =
        platform::qt::regionalSettingsFrom(QLocale(QLocale::Finnish, QLocale::Finland));
    const core::Captions captions =
        core::buildCaptions(core::Target{2006, 7, 14, 11, 0, 0},
                            *core::DateTime::fromParts(2006, 7, 15, 10, 55, 51), finnish);
    EXPECT_EQ(captions.date, " Heute ist lauantai, der 15. heinäkuuta 2006 ");
    EXPECT_EQ(finnish.dayNames[0], "sunnuntai");
    EXPECT_EQ(finnish.shortDayNames[6], "la");
}
