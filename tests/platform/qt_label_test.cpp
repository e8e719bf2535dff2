#include "designs.h"

#include "platform/qt/caption_widget.h"
#include "platform/qt/qt_label.h"
#include "platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using designs::displayLabel;
using designs::testWindow;

namespace {

// The region of each paint of a widget.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> painted;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

} // namespace

TEST(QtLabel, EachLineIsAsTallAsTheGlyphsItIsDrawnWith) {
    platform::qt::QtWindow window(testWindow, platform::common::Twips(15), QIcon());
    platform::LabelDesign design = displayLabel();
    design.font.family = "Liberation Sans"; // the font the program's labels are drawn with
    auto& label = dynamic_cast<platform::qt::QtLabel&>(window.addLabel(design));
    const QStringList captionLines = {
        " Heute ist 土曜日, der 11. 10月 2003 ",
        "Es sind noch 1.007 Tage,",
        "2003年10月19日日曜日",
        " Heute ist السبت, der 11. أكتوبر 2003 ",
        "Aber nicht alle Tage sind Arbeitstage!",
    };
    label.setCaption(captionLines.join("\r\n").toStdString());
    platform::qt::CaptionWidget* widget = label.label();
    int needed = 0;
    for (qsizetype index = 0; index < captionLines.size(); ++index) {
        // The line as Qt lays it out on its own, fallback fonts and all.
        QTextLayout layout(captionLines[index], widget->font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const int height = qRound(line.ascent() + line.descent());
        needed += height;
        const QRect band = widget->lineRect(index);
        EXPECT_GE(band.height(), height) << captionLines[index].toStdString();
        if (index > 0) {
            EXPECT_GE(band.top(), widget->lineRect(index - 1).bottom() + 1)
                << "no overlap: " << captionLines[index].toStdString();
        }
    }
    EXPECT_GE(widget->height(), needed + 2) << "the label holds every line and its frame";
    EXPECT_GE(widget->lineRect(captionLines.size() - 1).bottom(), 0);
    EXPECT_LE(widget->lineRect(captionLines.size() - 1).bottom(), widget->height() - 2);
}

TEST(QtLabel, NamesWrittenRightToLeftKeepTheGermanReadingOrder) {
    platform::qt::QtWindow window(testWindow, platform::common::Twips(15), QIcon());
    auto& label = dynamic_cast<platform::qt::QtLabel&>(window.addLabel(displayLabel()));
    const QString line = " Heute ist السبت, der 11. أكتوبر 2003 ";
    label.setCaption(line.toStdString());
    platform::qt::CaptionWidget* widget = label.label();
    // Each word or name, in the order it is read, starts right of the one before.
    const QStringList words = {"Heute", "السبت", "der", "11.", "أكتوبر", "2003"};
    int previousRight = -1;
    for (const QString& word : words) {
        const int at = static_cast<int>(line.indexOf(word));
        int left = std::numeric_limits<int>::max();
        int right = 0;
        for (int offset = at; offset < at + word.size(); ++offset) {
            const QRect glyph = widget->characterRect(0, offset);
            left = std::min(left, glyph.left());
            right = std::max(right, glyph.right());
        }
        EXPECT_GT(left, previousRight - 1) << word.toStdString();
        previousRight = right;
    }
    EXPECT_EQ(widget->text(), line) << "the marks that keep the order are only drawn";
}

TEST(QtLabel, OnlyTheDigitsThatChangedArePaintedOnceTheHandlerReturns) {
    platform::qt::QtWindow window(testWindow, platform::common::Twips(15), QIcon());
    auto& label = dynamic_cast<platform::qt::QtLabel&>(window.addLabel(displayLabel()));
    label.setCaption("Es sind noch 9 Tage,\r\n01 Stunden\r\nbis zum");
    window.show();
    const auto settle = [] {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::processEvents();
        }
    };
    settle();
    platform::qt::CaptionWidget* widget = label.label();
    const PaintSpy spy(widget);
    label.setVisible(false);
    label.setCaption("Es sind noch 9 Tage,\r\n00 Stunden\r\nbis zum");
    label.setVisible(true);
    EXPECT_TRUE(spy.painted.empty()) << "nothing is painted before the handler returns";
    settle();
    ASSERT_EQ(spy.painted.size(), 1U) << "hidden and shown again, it is painted once";
    const QRect painted = spy.painted.front().boundingRect();
    const QRect band = widget->lineRect(1);
    EXPECT_TRUE(band.contains(painted)) << "only the line that changed";
    EXPECT_TRUE(painted.contains(widget->characterRect(1, 1).adjusted(0, 1, 0, -1)))
        << "and in it the digit that changed";
    EXPECT_FALSE(painted.intersects(widget->characterRect(1, 3))) << "not the word after it";
    EXPECT_EQ(widget->text(), "Es sind noch 9 Tage,\n00 Stunden\nbis zum");

    // A digit that changes the width of the line moves what follows it.
    label.setCaption("Es sind noch 9 Tage,\r\n00 Stunden\r\nbis zum 1.");
    settle();
    ASSERT_EQ(spy.painted.size(), 2U);
    EXPECT_TRUE(spy.painted.back().boundingRect().contains(widget->lineRect(2)));
}
