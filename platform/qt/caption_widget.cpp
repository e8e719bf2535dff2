#include "platform/qt/caption_widget.h"

#include "platform/common/reading_order.h"
#include "platform/qt/caption_accessible.h"
#include "platform/qt/qt_units.h"

#include <QAccessible>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace platform::qt {

namespace {

CaptionWidget::EventSink eventSink = nullptr;

bool listening() {
    return eventSink || QAccessible::isActive();
}

void send(QAccessibleEvent* event) {
    if (eventSink) {
        eventSink(event);
    } else {
        QAccessible::updateAccessibility(event);
    }
}

common::Reading readingOf(char32_t code) {
    switch (QChar::direction(code)) {
    case QChar::DirL:
    case QChar::DirEN:
        return common::Reading::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL:
        return common::Reading::RightToLeft;
    case QChar::DirNSM:
        return common::Reading::Attached;
    default:
        return common::Reading::Neutral;
    }
}

} // namespace

CaptionWidget::CaptionWidget(QWidget* parent) : QLabel(parent) {
    installCaptionAccessibility();
}

void CaptionWidget::setEventSink(EventSink sink) {
    eventSink = sink;
}

QString CaptionWidget::text() const {
    QString text;
    for (const Line& line : m_lines) {
        if (&line != &m_lines.front()) {
            text += QLatin1Char('\n');
        }
        for (const Cell& cell : line.cells) {
            text += cell.laid->text;
        }
    }
    return text;
}

void CaptionWidget::setLines(const std::vector<common::Cells>& lines,
                             common::CaptionChange& change) {
    const bool announcing = !m_decorative && listening();
    const QString before = announcing ? text() : QString();
    const QSize hintBefore = sizeHint();
    if (change.whole) {
        m_lines.clear();
        m_lines.resize(lines.size());
        for (std::size_t index = 0; index < lines.size(); ++index) {
            layOutCells(m_lines[index], lines[index]);
            place(m_lines[index]);
        }
    }
    for (common::LineChange& changed : change.lines) {
        Line& line = m_lines[changed.line];
        const common::Cells& cells = lines[changed.line];
        line.stale = line.stale.united(lineInk(static_cast<qsizetype>(changed.line)));
        const int heightBefore = line.height;
        const qreal ascentBefore = line.ascent;
        bool moved = changed.cells.empty();
        if (moved) {
            layOutCells(line, cells);
        }
        for (const std::size_t at : changed.cells) {
            Cell& cell = line.cells[at];
            std::shared_ptr<const Layout> laid = layOut(toQString(cells[at]));
            moved = moved || laid->width != cell.laid->width;
            cell.stale = cell.stale.united(cell.laid->ink);
            cell.laid = std::move(laid);
        }
        place(line);
        if (moved || line.ascent != ascentBefore) {
            changed.cells.clear();
        }
        change.whole = change.whole || line.height != heightBefore;
    }
    // Only a change of size concerns the window's geometry; telling it each second would
    // cost an event of its own.
    if (sizeHint() != hintBefore) {
        updateGeometry();
    }
    if (announcing) {
        announceChange(before, text());
    }
}

void CaptionWidget::repaintLines(const common::CaptionChange& change) {
    if (change.whole) {
        update(rect());
        return;
    }
    for (const common::LineChange& changed : change.lines) {
        const auto index = static_cast<qsizetype>(changed.line);
        Line& line = m_lines[changed.line];
        if (changed.cells.empty()) {
            update(lineRect(index).united(line.stale).united(lineInk(index)));
        }
        for (const std::size_t at : changed.cells) {
            Cell& cell = line.cells[at];
            update(cellRect(index, cell, cell.laid->ink.united(cell.stale)));
            cell.stale = QRectF();
        }
        line.stale = QRect();
    }
}

void CaptionWidget::announceChange(const QString& before, const QString& after) {
    // Only what changed is reported as replaced, so that a screen reader that follows the
    // text does not read the whole countdown again.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    send(&nameChanged);
    QAccessibleTextUpdateEvent textChanged(this, static_cast<int>(prefix),
                                           before.mid(prefix, before.size() - prefix - suffix),
                                           after.mid(prefix, after.size() - prefix - suffix));
    send(&textChanged);
}

std::shared_ptr<const CaptionWidget::Layout> CaptionWidget::layOut(const QString& text) const {
    if (const auto found = m_layouts.constFind(text); found != m_layouts.constEnd()) {
        return *found;
    }
    auto laid = std::make_shared<Layout>();
    laid->text = text;
    common::DrawnText drawn = common::drawnText(text.toStdString(), readingOf);
    laid->marks = std::move(drawn.marks);
    laid->layout.setText(QString::fromStdU16String(drawn.text));
    laid->layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    // A space at the end of a line is part of the margin the caption asks for.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    laid->layout.setTextOption(option);
    laid->layout.setCacheEnabled(true);
    // The first line of a layout is always made, even for an empty text.
    laid->layout.beginLayout();
    QTextLine textLine = laid->layout.createLine();
    textLine.setLineWidth(1e6);
    textLine.setPosition(QPointF(0, 0));
    laid->layout.endLayout();
    laid->width = textLine.naturalTextWidth();
    // Glyphs from a fallback font (Japanese, Arabic) can be taller than the main font.
    laid->ascent = textLine.ascent();
    laid->descent = textLine.descent();
    // Only where glyphs are drawn does a cell differ from the background; a pixel more on each
    // side takes in what smoothing adds at the edges.
    laid->glyphs = laid->layout.glyphRuns();
    for (const QGlyphRun& run : laid->glyphs) {
        const QRawFont glyphFont = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype at = 0; at < glyphs.size(); ++at) {
            const QRectF glyph = glyphFont.boundingRect(glyphs[at]);
            if (!glyph.isEmpty()) {
                laid->ink = laid->ink.united(glyph.translated(positions[at]));
            }
        }
    }
    if (!laid->ink.isNull()) {
        laid->ink.adjust(-1, -1, 1, 1);
    }
    // Should the labels show ever new texts, the kept layouts start afresh.
    constexpr qsizetype kept = 256;
    if (m_layouts.size() >= kept) {
        m_layouts.clear();
    }
    m_layouts.insert(text, laid);
    return laid;
}

void CaptionWidget::layOutCells(Line& line, const common::Cells& cells) const {
    line.cells.clear();
    for (const std::string& cell : cells) {
        line.cells.push_back({layOut(toQString(cell)), 0, QRectF()});
    }
}

void CaptionWidget::place(Line& line) const {
    qreal left = 0;
    qreal descent = 0;
    line.ascent = 0;
    for (Cell& cell : line.cells) {
        cell.left = left;
        left += cell.laid->width;
        line.ascent = std::max(line.ascent, cell.laid->ascent);
        descent = std::max(descent, cell.laid->descent);
    }
    line.width = static_cast<int>(std::ceil(left));
    line.height = std::max(fontMetrics().height(), qRound(line.ascent + descent));
}

int CaptionWidget::lineTop(qsizetype index) const {
    const int leading = fontMetrics().leading();
    int top = contentsRect().top();
    for (qsizetype above = 0; above < index; ++above) {
        top += m_lines[static_cast<std::size_t>(above)].height + leading;
    }
    return top;
}

int CaptionWidget::lineLeft(qsizetype index) const {
    const QRect contents = contentsRect();
    const int width = m_lines[static_cast<std::size_t>(index)].width;
    if (alignment() & Qt::AlignHCenter) {
        return contents.left() + (contents.width() - width) / 2;
    }
    if (alignment() & Qt::AlignRight) {
        return contents.right() + 1 - width;
    }
    return contents.left();
}

QSize CaptionWidget::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const Line& line : m_lines) {
        width = std::max(width, line.width);
        height += line.height;
    }
    const auto count = static_cast<int>(m_lines.size());
    height += std::max(0, count - 1) * fontMetrics().leading();
    const int frame = 2 * frameWidth();
    return {width + frame, height + frame};
}

QRect CaptionWidget::lineRect(qsizetype index) const {
    // The whole width, frame included: at a fractional scale the frame's pixels can share
    // a device pixel with the text's band, and they are painted again together.
    return {0, lineTop(index), width(), m_lines[static_cast<std::size_t>(index)].height};
}

QRect CaptionWidget::cellRect(qsizetype index, const Cell& cell, const QRectF& covered) const {
    const Line& line = m_lines[static_cast<std::size_t>(index)];
    const QRect band = lineRect(index);
    const QPointF origin(lineLeft(index) + cell.left, band.top() + line.ascent - cell.laid->ascent);
    // The band's height at least, and more where a descender or an accent reaches beyond it.
    QRect rect = covered.translated(origin).toAlignedRect();
    rect.setTop(std::min(rect.top(), band.top()));
    rect.setBottom(std::max(rect.bottom(), band.bottom()));
    // Next to the frame, the cell shares device pixels with it at a fractional scale, as a
    // line does.
    const QRect contents = contentsRect();
    if (rect.left() <= contents.left() + 1) {
        rect.setLeft(0);
    }
    if (rect.right() >= contents.right() - 1) {
        rect.setRight(width() - 1);
    }
    return rect;
}

QRect CaptionWidget::lineInk(qsizetype index) const {
    QRect ink;
    for (const Cell& cell : m_lines[static_cast<std::size_t>(index)].cells) {
        ink = ink.united(cellRect(index, cell, cell.laid->ink));
    }
    return ink;
}

QRect CaptionWidget::characterRect(qsizetype index, int offset) const {
    const Line& line = m_lines[static_cast<std::size_t>(index)];
    int start = 0;
    for (const Cell& cell : line.cells) {
        const auto end = start + static_cast<int>(cell.laid->text.size());
        if (offset < end || &cell == &line.cells.back()) {
            const QTextLine textLine = cell.laid->layout.lineAt(0);
            const auto at = static_cast<int>(common::drawnOffset(
                cell.laid->marks, static_cast<std::size_t>(std::max(0, offset - start))));
            const qreal from = textLine.cursorToX(at);
            const qreal to = textLine.cursorToX(at + 1);
            const qreal origin = lineLeft(index) + cell.left;
            const int left = static_cast<int>(std::floor(origin + std::min(from, to)));
            const int right = static_cast<int>(std::ceil(origin + std::max(from, to)));
            return {left, lineTop(index), std::max(1, right - left), line.height};
        }
        start = end;
    }
    return {};
}

int CaptionWidget::offsetAt(qsizetype index, int x) const {
    const Line& line = m_lines[static_cast<std::size_t>(index)];
    const qreal local = x - lineLeft(index);
    int start = 0;
    for (const Cell& cell : line.cells) {
        const Layout& laid = *cell.laid;
        if (local < cell.left + laid.width || &cell == &line.cells.back()) {
            const QTextLine textLine = laid.layout.lineAt(0);
            const int drawn = textLine.xToCursor(local - cell.left);
            return start + static_cast<int>(
                               common::lineOffset(laid.marks, static_cast<std::size_t>(drawn)));
        }
        start += static_cast<int>(laid.text.size());
    }
    return 0;
}

void CaptionWidget::drawFrame(QPainter& painter) const {
    if (frameShape() == QFrame::NoFrame) {
        return;
    }
    // Filled bands rather than stroked lines: at a fractional scale (125 %) a band of one
    // pixel always covers at least one device pixel inside the widget, where a stroked line
    // can fall just outside it.
    const int line = lineWidth();
    const QColor colour = palette().color(QPalette::WindowText);
    const int w = width();
    const int h = height();
    painter.fillRect(QRect(0, 0, w, line), colour);
    painter.fillRect(QRect(0, h - line, w, line), colour);
    painter.fillRect(QRect(0, 0, line, h), colour);
    painter.fillRect(QRect(w - line, 0, line, h), colour);
}

void CaptionWidget::paintEvent(QPaintEvent* event) {
    const QRegion& region = event->region();
    QPainter painter(this);
    if (!contentsRect().contains(region.boundingRect())) {
        drawFrame(painter);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    for (qsizetype index = 0; index < lineCount(); ++index) {
        const QRect band = lineRect(index);
        const Line& line = m_lines[static_cast<std::size_t>(index)];
        const int left = lineLeft(index);
        for (const Cell& cell : line.cells) {
            const Layout& laid = *cell.laid;
            const QPointF origin(left + cell.left, band.top() + line.ascent - laid.ascent);
            if (region.intersects(laid.ink.translated(origin).toAlignedRect())) {
                for (const QGlyphRun& run : laid.glyphs) {
                    painter.drawGlyphRun(origin, run);
                }
            }
        }
    }
}

void CaptionWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        m_layouts.clear();
        for (Line& line : m_lines) {
            for (Cell& cell : line.cells) {
                cell.laid = layOut(cell.laid->text);
            }
            place(line);
        }
        updateGeometry();
    }
    QLabel::changeEvent(event);
}

} // namespace platform::qt
