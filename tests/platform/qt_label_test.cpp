#include "platform/qt/caption_widget.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QIcon>

#include <gtest/gtest.h>

namespace {

const platform::WindowDesign testWindow{"Test", 6000, 6000,  platform::WindowBorder::FixedSingle,
                                        true,   true, false, std::nullopt};

platform::LabelDesign framedLabel() {
    return {"",
            {0, 0, 165, 420},
            platform::Colour{224, 224, 224},
            {},
            true,
            platform::Alignment::Centre,
            true,
            {"MS Sans Serif", 13.5}};
}

} // namespace

TEST(QtLabel, AutoSizeFitsEveryLineAndStopsWhenTurnedOff) {
    platform::qt::QtWindow window(testWindow, platform::qt::Twips(15), QIcon());
    auto& label = dynamic_cast<platform::qt::QtLabel&>(window.addLabel(framedLabel()));
    label.setCaption("short\r\na much longer middle line\r\nend");
    const QSize fitted = label.label()->size();
    const QFontMetrics metrics = label.label()->fontMetrics();
    EXPECT_GE(fitted.width(), metrics.horizontalAdvance("a much longer middle line") + 2);
    EXPECT_GE(fitted.height(), 3 * metrics.height() + 2);

    label.setCaption("short\r\nshorter\r\nend");
    EXPECT_LT(label.label()->width(), fitted.width()) << "auto-size also shrinks";

    label.setAutoSize(false);
    const QSize frozen = label.label()->size();
    label.setCaption("one\r\ntwo\r\nthree\r\nfour\r\nfive, a long line at the end");
    EXPECT_EQ(label.label()->size(), frozen);
    EXPECT_EQ(label.label()->text(), "one\ntwo\nthree\nfour\nfive, a long line at the end");
    EXPECT_EQ(label.caption(), "one\r\ntwo\r\nthree\r\nfour\r\nfive, a long line at the end");
}

TEST(QtLabel, VisibilityFollowsTheLastSettingOnceTheHandlerReturns) {
    platform::qt::QtWindow window(testWindow, platform::qt::Twips(15), QIcon());
    auto& label = dynamic_cast<platform::qt::QtLabel&>(window.addLabel(framedLabel()));
    window.show();
    label.setVisible(false);
    EXPECT_FALSE(label.isVisible());
    label.setVisible(true);
    EXPECT_TRUE(label.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(label.label()->isHidden());

    label.setVisible(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(label.label()->isHidden());
    EXPECT_FALSE(label.isVisible());
}
