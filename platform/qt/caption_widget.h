#pragma once

#include "platform/common/label_base.h"

#include <QLabel>
#include <QList>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <vector>

// A multi-line text in a frame, like a plain-text QLabel, that repaints only the lines whose
// text changed. The countdown changes two of its seven lines each second; painting the glyphs
// is most of what a refresh costs, so the rest stays as it is on the screen.
//
// It is a QLabel so that it names the control it is the label of (its buddy) the way Qt's
// own labels do; the text is its own, and its accessibility interface reads it from here.
// Each line is measured as it is laid out and drawn, with the fallback fonts that its glyphs
// come from, and every line is a left-to-right paragraph.
class QAccessibleEvent;

namespace platform::qt {

class CaptionWidget final : public QLabel {
    Q_OBJECT

public:
    explicit CaptionWidget(QWidget* parent);
    ~CaptionWidget() override;

    // Takes the caption's lines, of which change names those that differ from the lines it
    // had. A line that is laid out taller or shorter than before moves the lines below it:
    // the change then grows to the whole widget.
    void setLines(const QStringList& lines, common::CaptionChange& change);
    void repaintLines(const common::CaptionChange& change);
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    // A decorative caption is only drawn: it tells assistive tools nothing, and its window
    // leaves it out of what they see.
    void setDecorative(bool decorative) { m_decorative = decorative; }
    bool isDecorative() const { return m_decorative; }
    void setTextAlignment(Qt::Alignment alignment);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    qsizetype lineCount() const { return m_lines.size(); }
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
    struct Line {
        QTextLayout layout;
        std::vector<int> marks; // where the layout's text has a mark the caption has not
        int width{0};
        int height{0};
    };

    Line& line(qsizetype index) const;
    int lineTop(qsizetype index) const;
    int lineLeft(qsizetype index) const;
    void drawFrame(QPainter& painter) const;
    void announceChange(const QString& before, const QString& after);

    QStringList m_lines;
    // Laid out on first use; a line whose text changed loses its layout.
    mutable std::vector<std::unique_ptr<Line>> m_layouts;
    Qt::Alignment m_alignment{Qt::AlignLeft};
    bool m_decorative{false};
};

} // namespace platform::qt
