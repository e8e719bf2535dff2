#include "platform/qt/caption_widget.h"

#include "platform/qt/caption_accessible.h"

#include <QAccessible>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::qt {

namespace {

constexpr QChar leftToRightMark(0x200E);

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

bool isRightToLeft(QChar c) {
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

// A caption line holds German words and, from the regional settings, names that may be
// written right to left ("der 11. أكتوبر 2003"). The line stays in the German reading order:
// a mark after each right-to-left run keeps the number after a name from joining the name's
// run. The marks are only drawn, never part of the caption.
QString drawnText(const QString& text, std::vector<int>& marks) {
    QString drawn;
    drawn.reserve(text.size());
    qsizetype pending = -1;
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        const bool closesRun = direction == QChar::DirL || direction == QChar::DirEN;
        if (closesRun && pending >= 0) {
            marks.push_back(static_cast<int>(pending));
            drawn.insert(pending, leftToRightMark);
            pending = -1;
        }
        drawn += c;
        if (isRightToLeft(c)) {
            pending = drawn.size();
        }
    }
    if (pending >= 0) {
        marks.push_back(static_cast<int>(pending));
        drawn.insert(pending, leftToRightMark);
    }
    return drawn;
}

// The offset in the drawn text of an offset in the caption line.
int drawnOffset(const std::vector<int>& marks, int offset) {
    int drawn = offset;
    for (const int mark : marks) {
        if (mark <= drawn) {
            ++drawn;
        }
    }
    return drawn;
}

} // namespace

CaptionWidget::CaptionWidget(QWidget* parent) : QLabel(parent) {
    installCaptionAccessibility();
}

CaptionWidget::~CaptionWidget() = default;

void CaptionWidget::setEventSink(EventSink sink) {
    eventSink = sink;
}

void CaptionWidget::setLines(const QStringList& lines, common::CaptionChange& change) {
    const bool announcing = !m_decorative && listening();
    const QString before = announcing ? text() : QString();
    if (change.whole) {
        m_lines = lines;
        m_layouts.clear();
        m_layouts.resize(static_cast<std::size_t>(m_lines.size()));
    } else {
        for (const std::size_t index : change.lines) {
            const auto at = static_cast<qsizetype>(index);
            const int heightBefore = line(at).height;
            m_lines[at] = lines[at];
            m_layouts[index].reset();
            change.whole = change.whole || line(at).height != heightBefore;
        }
    }
    updateGeometry();
    if (announcing) {
        announceChange(before, text());
    }
}

void CaptionWidget::repaintLines(const common::CaptionChange& change) {
    if (change.whole) {
        update();
        return;
    }
    for (const std::size_t index : change.lines) {
        update(lineRect(static_cast<qsizetype>(index)));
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

void CaptionWidget::setTextAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

CaptionWidget::Line& CaptionWidget::line(qsizetype index) const {
    std::unique_ptr<Line>& slot = m_layouts[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = std::make_unique<Line>();
        Line& laid = *slot;
        laid.layout.setText(drawnText(m_lines[index], laid.marks));
        laid.layout.setFont(font());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        // A space at the end of a line is part of the margin the caption asks for.
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        laid.layout.setTextOption(option);
        laid.layout.setCacheEnabled(true);
        laid.layout.beginLayout();
        QTextLine textLine = laid.layout.createLine();
        if (textLine.isValid()) {
            textLine.setLineWidth(1e6);
            textLine.setPosition(QPointF(0, 0));
        }
        laid.layout.endLayout();
        const int mainHeight = fontMetrics().height();
        if (textLine.isValid()) {
            laid.width = static_cast<int>(std::ceil(textLine.naturalTextWidth()));
            // Glyphs from a fallback font (Japanese, Arabic) can be taller than the main font.
            laid.height = std::max(mainHeight, qRound(textLine.ascent() + textLine.descent()));
        } else {
            laid.height = mainHeight;
        }
    }
    return *slot;
}

int CaptionWidget::lineTop(qsizetype index) const {
    int top = contentsRect().top();
    for (qsizetype above = 0; above < index; ++above) {
        top += line(above).height + fontMetrics().leading();
    }
    return top;
}

int CaptionWidget::lineLeft(qsizetype index) const {
    const QRect contents = contentsRect();
    const int width = line(index).width;
    if (m_alignment & Qt::AlignHCenter) {
        return contents.left() + (contents.width() - width) / 2;
    }
    if (m_alignment & Qt::AlignRight) {
        return contents.right() + 1 - width;
    }
    return contents.left();
}

QSize CaptionWidget::sizeHint() const {
    int width = 0;
    int height = 0;
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        width = std::max(width, line(index).width);
        height += line(index).height;
    }
    const auto count = static_cast<int>(m_lines.size());
    height += std::max(0, count - 1) * fontMetrics().leading();
    const int frame = 2 * frameWidth();
    return {width + frame, height + frame};
}

QRect CaptionWidget::lineRect(qsizetype index) const {
    // The whole width, frame included: at a fractional scale the frame's pixels can share
    // a device pixel with the text's band, and they are painted again together.
    return {0, lineTop(index), width(), line(index).height};
}

QRect CaptionWidget::characterRect(qsizetype index, int offset) const {
    const Line& laid = line(index);
    const QTextLine textLine = laid.layout.lineAt(0);
    if (!textLine.isValid()) {
        return {};
    }
    const int at = drawnOffset(laid.marks, offset);
    const qreal from = textLine.cursorToX(at);
    const qreal to = textLine.cursorToX(at + 1);
    const int left = lineLeft(index) + static_cast<int>(std::floor(std::min(from, to)));
    const int right = lineLeft(index) + static_cast<int>(std::ceil(std::max(from, to)));
    return {left, lineTop(index), std::max(1, right - left), laid.height};
}

int CaptionWidget::offsetAt(qsizetype index, int x) const {
    const Line& laid = line(index);
    const QTextLine textLine = laid.layout.lineAt(0);
    if (!textLine.isValid()) {
        return 0;
    }
    const int drawn = textLine.xToCursor(x - lineLeft(index));
    int offset = drawn;
    for (const int mark : laid.marks) {
        if (mark < drawn) {
            --offset;
        }
    }
    return std::clamp(offset, 0, static_cast<int>(m_lines[index].size()));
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
    QPainter painter(this);
    drawFrame(painter);
    painter.setPen(palette().color(QPalette::WindowText));
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        const QRect band = lineRect(index);
        if (event->region().intersects(band)) {
            line(index).layout.draw(&painter, QPointF(lineLeft(index), band.top()));
        }
    }
}

void CaptionWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        for (auto& laid : m_layouts) {
            laid.reset();
        }
        updateGeometry();
    }
    QLabel::changeEvent(event);
}

} // namespace platform::qt
