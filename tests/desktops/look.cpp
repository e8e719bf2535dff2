// Reads screenshots of a desktop for the tests that drive the program on it, as a person looking
// at the screen would: it finds the main window's three display lines by their own light grey
// (224, 224, 224) inside a one-pixel frame, and compares what they show.
//
//   look lines SHOT           prints each display line found, top to bottom, as "x y width
//                             height" of its frame, and "cut" after it where the frame is not
//                             whole; with the main window shown, the date, the time and the
//                             countdown
//   look ticked BEFORE AFTER  whether the time and the countdown lines, where BEFORE shows them,
//                             show something else in AFTER: prints "time countdown", each
//                             "changed" or "same"
//   look alike BEFORE AFTER   whether AFTER shows what BEFORE shows but for the time and the
//                             countdown lines: prints how many pixels differ elsewhere, and
//                             where
//   look whole CLIENT         whether a picture of the main window's client area shows every
//                             control whole: the countdown line's frame on all four sides, and
//                             nothing that runs into the area's right edge below the time line
//
// Pixels count as different where an eye sees it, not where a compositor dithers its
// background a step differently. Exits 0 with its answer, 1 when a picture shows something
// other than it should ("whole" with a control cut; no time and countdown lines), 2 on a wrong
// call or a picture that cannot be read.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QRgb lineGrey = qRgb(224, 224, 224);

// A region of the line grey this wide and high, most of its box grey: glyphs of the light copy
// of the credit line, and grey in other windows' pictures, are smaller.
constexpr int smallestWidth = 40;
constexpr int smallestHeight = 16;

QImage read(const char* path) {
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "look: cannot read %s\n", path);
        std::exit(2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// Two pixels that differ as an eye tells: a compositor may draw its background anew, dithered
// a step differently.
bool differ(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
           std::abs(qBlue(a) - qBlue(b)) > 24;
}

bool dark(QRgb pixel) {
    return qGray(pixel) < 96;
}

// The frame of a display line is dark on this side of the grey within: at least nine in ten
// of the pixels just outside the grey, along that side, inside the picture.
bool framed(const QImage& image, const QRect& grey, int dx, int dy) {
    const int x0 = dx < 0 ? grey.left() - 1 : dx > 0 ? grey.right() + 1 : grey.left();
    const int y0 = dy < 0 ? grey.top() - 1 : dy > 0 ? grey.bottom() + 1 : grey.top();
    const int length = dx != 0 ? grey.height() : grey.width();
    int count = 0;
    for (int i = 0; i < length; ++i) {
        const int x = dx != 0 ? x0 : x0 + i;
        const int y = dx != 0 ? y0 + i : y0;
        if (image.rect().contains(x, y) && dark(image.pixel(x, y))) {
            ++count;
        }
    }
    return count * 10 >= length * 9;
}

struct Line {
    QRect grey;  // the grey within the frame
    QRect frame; // the grey and its frame
    bool whole;  // framed on all four sides
};

// The display lines: connected regions of the line grey, top to bottom.
std::vector<Line> lines(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
    std::vector<Line> found;
    std::vector<QPoint> stack;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            if (seen[at] || image.pixel(x, y) != lineGrey) {
                continue;
            }
            seen[at] = 1;
            stack.assign(1, QPoint(x, y));
            QRect box(x, y, 1, 1);
            long count = 0;
            while (!stack.empty()) {
                const QPoint point = stack.back();
                stack.pop_back();
                ++count;
                box |= QRect(point, QSize(1, 1));
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = point + step;
                    if (!image.rect().contains(next)) {
                        continue;
                    }
                    const std::size_t nextAt =
                        static_cast<std::size_t>(next.y()) * width + next.x();
                    if (!seen[nextAt] && image.pixel(next) == lineGrey) {
                        seen[nextAt] = 1;
                        stack.push_back(next);
                    }
                }
            }
            if (box.width() < smallestWidth || box.height() < smallestHeight ||
                count * 2 < static_cast<long>(box.width()) * box.height()) {
                continue;
            }
            const bool whole = framed(image, box, -1, 0) && framed(image, box, 1, 0) &&
                               framed(image, box, 0, -1) && framed(image, box, 0, 1);
            found.push_back({box, box.adjusted(-1, -1, 1, 1), whole});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Line& a, const Line& b) { return a.grey.top() < b.grey.top(); });
    return found;
}

// The time and the countdown line: the last two of the three lines the main window shows.
bool ticking(const QImage& image, QRect& time, QRect& countdown) {
    const std::vector<Line> found = lines(image);
    if (found.size() < 3) {
        return false;
    }
    time = found[found.size() - 2].grey;
    countdown = found.back().grey;
    return true;
}

bool sameWithin(const QImage& a, const QImage& b, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (differ(a.pixel(x, y), b.pixel(x, y))) {
                return false;
            }
        }
    }
    return true;
}

int printLines(const QImage& shot) {
    const std::vector<Line> found = lines(shot);
    for (const Line& line : found) {
        std::printf("%d %d %d %d%s\n", line.frame.x(), line.frame.y(), line.frame.width(),
                    line.frame.height(), line.whole ? "" : " cut");
    }
    return found.size() >= 3 ? 0 : 1;
}

int ticked(const QImage& before, const QImage& after) {
    QRect time;
    QRect countdown;
    if (!ticking(before, time, countdown) || before.size() != after.size()) {
        std::printf("no time and countdown lines\n");
        return 1;
    }
    std::printf("%s %s\n", sameWithin(before, after, time) ? "same" : "changed",
                sameWithin(before, after, countdown) ? "same" : "changed");
    return 0;
}

int alike(const QImage& before, const QImage& after) {
    QRect time;
    QRect countdown;
    if (!ticking(before, time, countdown) || before.size() != after.size()) {
        std::printf("no time and countdown lines\n");
        return 1;
    }
    long differing = 0;
    QRect where;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (!time.contains(x, y) && !countdown.contains(x, y) &&
                differ(before.pixel(x, y), after.pixel(x, y))) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    std::printf("%ld pixels differ", differing);
    if (differing > 0) {
        std::printf(", within %d %d %d %d", where.x(), where.y(), where.width(), where.height());
    }
    std::printf("\n");
    return 0;
}

int whole(const QImage& client) {
    const std::vector<Line> found = lines(client);
    if (found.size() < 3) {
        std::printf("the picture shows no time and countdown lines\n");
        return 1;
    }
    const Line& time = found[found.size() - 2];
    const Line& countdown = found.back();
    int faults = 0;
    if (!countdown.whole) {
        std::printf("the countdown's frame is cut: its grey spans %d..%d of a client area %d "
                    "wide\n",
                    countdown.grey.left(), countdown.grey.right(), client.width());
        ++faults;
    }
    // Below the time line, nothing reaches the right edge: the countdown line and the buttons
    // end inside the client area. Between the time and the countdown line lies the window's
    // background.
    const int edge = client.width() - 1;
    const QRgb background = client.pixel(edge, (time.frame.bottom() + countdown.frame.top()) / 2);
    int first = -1;
    int last = -1;
    for (int y = countdown.frame.top(); y < client.height(); ++y) {
        if (client.pixel(edge, y) != background) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    if (first >= 0) {
        std::printf("something runs into the right edge of the client area (%d wide), rows "
                    "%d..%d\n",
                    client.width(), first, last);
        ++faults;
    }
    if (faults == 0) {
        std::printf("the countdown's frame is whole, %d px from the right edge, and nothing "
                    "below it reaches the edge\n",
                    edge - countdown.frame.right());
    }
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (what == QStringLiteral("lines") && argc == 3) {
        return printLines(read(argv[2]));
    }
    if (what == QStringLiteral("ticked") && argc == 4) {
        return ticked(read(argv[2]), read(argv[3]));
    }
    if (what == QStringLiteral("alike") && argc == 4) {
        return alike(read(argv[2]), read(argv[3]));
    }
    if (what == QStringLiteral("whole") && argc == 3) {
        return whole(read(argv[2]));
    }
    std::fprintf(stderr, "usage: look lines SHOT | ticked BEFORE AFTER | alike BEFORE AFTER | "
                         "whole CLIENT\n");
    return 2;
}
