#pragma once

#include "platform/common/label_base.h"

#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QRectF>
#include <QTextLayout>

#include <memory>
#include <vector>

// A multi-line text in a frame, like a plain-text QLabel, that repaints only what changed. The
// countdown changes a few numbers of its lines each second; laying out and painting glyphs is
// most of what a refresh costs, so the rest stays as it is, laid out and on the screen.
//
// It is a QLabel so that it keeps the control it is the label of (its buddy), which Qt's
// accessibility then reports as labelled by it, as it does for its own labels, and so that it
// takes its alignment and frame from QLabel's. The text is its own and QLabel never holds it, so
// what Qt would take from QLabel's text is given by hand: QtLabel names the buddy after the
// caption, and the accessibility interface (CaptionAccessible) reads the text from here and
// names the buddy as the control it labels. Each line is laid out cell by cell (see
// common::Cells); each cell is measured as it is laid out and drawn, with the fallback fonts that
// its glyphs come from, and every cell is a left-to-right paragraph.
class QAccessibleEvent;

namespace platform::qt {

class CaptionWidget final : public QLabel {
    Q_OBJECT

public:
    explicit CaptionWidget(QWidget* parent);

    // Takes the caption's lines, of which change names those that differ from the lines it
    // had. A cell laid out wider or narrower than before moves the cells after it: the change
    // then grows to the whole line. A line laid out taller or shorter than before moves the
    // lines below it: the change then grows to the whole widget.
    void setLines(const std::vector<common::Cells>& lines, common::CaptionChange& change);
    void repaintLines(const common::CaptionChange& change);
    QString text() const;
    // A decorative caption is only drawn: it tells assistive tools nothing, and its window
    // leaves it out of what they see.
    void setDecorative(bool decorative) { m_decorative = decorative; }
    bool isDecorative() const { return m_decorative; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    qsizetype lineCount() const { return static_cast<qsizetype>(m_lines.size()); }
    // The band of a line, the frame's width included, in the widget's coordinates.
    QRect lineRect(qsizetype index) const;
    // Where the character at offset of line index is drawn, in the widget's coordinates, and
    // the reverse: the offset within a line at x.
    QRect characterRect(qsizetype index, int offset) const;
    int offsetAt(qsizetype index, int x) const;

    // Receives the change events instead of Qt's accessibility layer, which drops them all
    // on a platform without an accessibility backend (the offscreen one of the tests).
    using EventSink = void (*)(QAccessibleEvent* event);
    static void setEventSink(EventSink sink);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A cell's text laid out. The same text is laid out once and kept: the digits that change
    // each second come round again.
    struct Layout {
        QString text; // as in the caption
        QTextLayout layout;
        std::vector<std::size_t> marks; // where the layout's text has a mark the caption has not
        qreal width{0};
        qreal ascent{0};
        qreal descent{0};
        QList<QGlyphRun> glyphs; // drawn as they are, with no layout to go through
        QRectF ink; // what the glyphs cover and a pixel around, from the top left corner
    };
    struct Cell {
        std::shared_ptr<const Layout> laid;
        qreal left{0}; // from the start of the line
        QRectF stale;  // what the cell's earlier glyphs covered and may still show there
    };
    struct Line {
        std::vector<Cell> cells;
        qreal ascent{0}; // the cells share one baseline
        int width{0};
        int height{0};
        QRect stale; // what the line's earlier glyphs covered, when it is laid out anew
    };

    std::shared_ptr<const Layout> layOut(const QString& text) const;
    // Lays out every cell of a line afresh.
    void layOutCells(Line& line, const common::Cells& cells) const;
    void place(Line& line) const;
    int lineTop(qsizetype index) const;
    int lineLeft(qsizetype index) const;
    QRect cellRect(qsizetype index, const Cell& cell, const QRectF& covered) const;
    // What a line's glyphs cover, its band included: descenders can reach below the band.
    QRect lineInk(qsizetype index) const;
    void drawFrame(QPainter& painter) const;
    void announceChange(const QString& before, const QString& after);

    std::vector<Line> m_lines;
    mutable QHash<QString, std::shared_ptr<const Layout>> m_layouts;
    bool m_decorative{false};
};

} // namespace platform::qt
