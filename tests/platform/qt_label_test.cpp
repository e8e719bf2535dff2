// The Qt labels: lines drawn with fallback fonts, names written right to left, and what a
// caption change costs on the screen.
#include "designs.h"

#include "platform/qt/qt_label.h"
#include "platform/qt/qt_window.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QTextLayout>

#include <algorithm>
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

void settle() {
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::processEvents();
    }
}

// Lays a line out as Qt lays out a label's plain text: left to right, the spaces at its end
// included.
void layOut(QTextLayout& layout) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

} // namespace

TEST(QtLabel, AutoSizeHoldsEveryLineWithTheGlyphsItIsDrawnWith) {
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
    const QWidget* widget = label.widget();
    int needed = 0;
    for (const QString& line : captionLines) {
        // The line as Qt lays it out on its own, fallback fonts and all.
        QTextLayout layout(line, widget->font());
        layOut(layout);
        const QTextLine laid = layout.lineAt(0);
        needed += qRound(laid.ascent() + laid.descent());
        EXPECT_GE(widget->width(), laid.naturalTextWidth() + 2) << line.toStdString();
    }
    EXPECT_GE(widget->height(), needed + 2) << "the label holds every line and its frame";
}

TEST(QtLabel, NamesWrittenRightToLeftKeepTheGermanReadingOrder) {
    platform::qt::QtWindow window(testWindow, platform::common::Twips(15), QIcon());
    auto& label = dynamic_cast<platform::qt::QtLabel&>(window.addLabel(displayLabel()));
    const QString line = " Heute ist السبت, der 11. أكتوبر 2003 ";
    label.setCaption(line.toStdString());
    const QString drawn = label.label()->text();
    // Each word or name, in the order it is read, starts right of the one before, as the label
    // lays its text out.
    QTextLayout layout(drawn, label.widget()->font());
    layOut(layout);
    const QTextLine laid = layout.lineAt(0);
    const QStringList words = {"Heute", "السبت", "der", "11.", "أكتوبر", "2003"};
    qreal previousRight = -1;
    for (const QString& word : words) {
        const auto at = static_cast<int>(drawn.indexOf(word));
        ASSERT_GE(at, 0) << word.toStdString();
        qreal left = 1e6;
        qreal right = 0;
        for (int offset = at; offset <= at + word.size(); ++offset) {
            left = std::min(left, laid.cursorToX(offset));
            right = std::max(right, laid.cursorToX(offset));
        }
        EXPECT_GT(left, previousRight - 1) << word.toStdString();
        previousRight = right;
    }
    // The marks that keep the order are only drawn: assistive tools read the caption.
    EXPECT_NE(drawn, line);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(label.widget());
    EXPECT_EQ(element->text(QAccessible::Name), line);
    EXPECT_EQ(label.caption(), line.toStdString());
    label.setCaption("Es sind noch 9 Tage,\r\nbis zum");
    EXPECT_EQ(element->text(QAccessible::Name), "Es sind noch 9 Tage,\nbis zum");
}

// The countdown hides its label, changes the caption and shows it again, once a second. On the
// screen that is one repaint of the label once the handler returns; the same caption again is
// none.
TEST(QtLabel, ACaptionChangeIsOneRepaintOnceTheHandlerReturnsAndTheSameCaptionNone) {
    platform::qt::QtWindow window(testWindow, platform::common::Twips(15), QIcon());
    auto& label = dynamic_cast<platform::qt::QtLabel&>(window.addLabel(displayLabel()));
    label.setCaption("Es sind noch 9 Tage,\r\n01 Stunden\r\nbis zum");
    window.show();
    settle();
    const PaintSpy spy(label.widget());
    label.setVisible(false);
    label.setCaption("Es sind noch 9 Tage,\r\n00 Stunden\r\nbis zum");
    label.setVisible(true);
    EXPECT_TRUE(spy.painted.empty()) << "nothing is painted before the handler returns";
    settle();
    ASSERT_EQ(spy.painted.size(), 1U) << "hidden and shown again, it is painted once";
    EXPECT_EQ(spy.painted.front().boundingRect(), label.widget()->rect()) << "whole";

    label.setCaption("Es sind noch 9 Tage,\r\n00 Stunden\r\nbis zum");
    settle();
    EXPECT_EQ(spy.painted.size(), 1U) << "the same caption again";
}
