#include "platform/qt/caption_widget.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

CaptionWidget::CaptionWidget(QWidget* parent) : QFrame(parent) {}

void CaptionWidget::setText(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() != m_lines.size()) {
        m_lines = std::move(lines);
        m_widths = QList<int>(m_lines.size(), -1);
        updateGeometry();
        update();
        return;
    }
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (lines[index] != m_lines[index]) {
            m_lines[index] = std::move(lines[index]);
            m_widths[index] = -1;
            update(lineRect(index));
        }
    }
    updateGeometry();
}

void CaptionWidget::setTextAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QSize CaptionWidget::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        if (m_widths[index] < 0) {
            m_widths[index] = metrics.horizontalAdvance(m_lines[index]);
        }
        width = std::max(width, m_widths[index]);
    }
    const auto count = static_cast<int>(m_lines.size());
    const int height = count * metrics.height() + (count - 1) * metrics.leading();
    const int frame = 2 * frameWidth();
    return {width + frame, height + frame};
}

QRect CaptionWidget::lineRect(qsizetype index) const {
    const QRect contents = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    const int top = contents.top() + static_cast<int>(index) * metrics.lineSpacing();
    return {contents.left(), top, contents.width(), metrics.height()};
}

void CaptionWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        const QRect line = lineRect(index);
        if (event->region().intersects(line)) {
            painter.drawText(line, int(m_alignment | Qt::AlignTop | Qt::TextSingleLine),
                             m_lines[index]);
        }
    }
}

void CaptionWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        m_widths.fill(-1);
        updateGeometry();
    }
    QFrame::changeEvent(event);
}
