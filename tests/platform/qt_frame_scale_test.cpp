// The frames of labels as they land in a window's pixels, at the screen scale this test runs
// under (QT_SCALE_FACTOR, set per run in CMake), after the first display and after the
// repaints that follow each second's new captions.
#include "designs.h"

#include "platform/qt/qt_label.h"
#include "platform/qt/qt_window.h"

#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Whether a line of device pixels from `from` to `to` is all frame-coloured at one of the
// columns (or rows) within about a pixel of where the edge is.
bool edgeDrawn(const QImage& image, bool vertical, double edge, int from, int to) {
    const QColor frame(0, 0, 0);
    for (int at = static_cast<int>(std::floor(edge)) - 1;
         at <= static_cast<int>(std::ceil(edge)) + 1; ++at) {
        bool whole = true;
        for (int along = from; along <= to && whole; ++along) {
            const QPoint pixel = vertical ? QPoint(at, along) : QPoint(along, at);
            whole = image.rect().contains(pixel) && image.pixelColor(pixel) == frame;
        }
        if (whole) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(QtLabelFrame, StaysWholeAtThisScaleAlsoAfterEachSecondsRepaint) {
    platform::qt::QtWindow window({"Rahmen", 9000, 9000, platform::WindowBorder::FixedSingle, true,
                                   true, false, std::nullopt},
                                  platform::common::Twips(15), QIcon());
    // Several positions, so that the labels' edges fall on every fraction of a device pixel.
    std::vector<platform::qt::QtLabel*> labels;
    for (int index = 0; index < 10; ++index) {
        const int column = index / 5;
        const int row = index % 5;
        labels.push_back(&dynamic_cast<platform::qt::QtLabel&>(window.addLabel(
            designs::displayLabel(45 + 2250 * column + 15 * index, 60 + 750 * row + 15 * column))));
    }
    window.show();
    QWidget* host = window.widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    const qreal scale = host->devicePixelRatioF();
    for (int second = 10; second < 14; ++second) {
        for (std::size_t index = 0; index < labels.size(); ++index) {
            labels[index]->setCaption(" " + std::to_string(index) + " Uhr \r\n" +
                                      std::to_string(second) + std::string(index, '0'));
        }
        QTest::qWait(30);
        // The offscreen platform keeps a window's pixels at its size in logical pixels, so
        // the labels stay within that part of the window.
        const QImage image = host->screen()->grabWindow(host->winId()).toImage();
        ASSERT_FALSE(image.isNull());
        for (const platform::qt::QtLabel* label : labels) {
            const QRect r = label->widget()->geometry();
            const double left = r.left() * scale;
            const double top = r.top() * scale;
            const double right = (r.left() + r.width()) * scale - 1;
            const double bottom = (r.top() + r.height()) * scale - 1;
            ASSERT_LT(right + 2, image.width());
            ASSERT_LT(bottom + 2, image.height());
            const int rowFrom = static_cast<int>(std::ceil(top)) + 2;
            const int rowTo = static_cast<int>(std::floor(bottom)) - 2;
            const int columnFrom = static_cast<int>(std::ceil(left)) + 2;
            const int columnTo = static_cast<int>(std::floor(right)) - 2;
            const std::string what = "label at " + std::to_string(r.left()) + "," +
                                     std::to_string(r.top()) + ", second " +
                                     std::to_string(second) + ", scale " + std::to_string(scale);
            EXPECT_TRUE(edgeDrawn(image, true, left, rowFrom, rowTo)) << "left edge of " << what;
            EXPECT_TRUE(edgeDrawn(image, true, right, rowFrom, rowTo)) << "right edge of " << what;
            EXPECT_TRUE(edgeDrawn(image, false, top, columnFrom, columnTo))
                << "top edge of " << what;
            EXPECT_TRUE(edgeDrawn(image, false, bottom, columnFrom, columnTo))
                << "bottom edge of " << what;
        }
    }
}
