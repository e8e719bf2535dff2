#include "platform/qt/whole_frame_label.h"

#include <QPainter>

namespace platform::qt {

WholeFrameLabel::WholeFrameLabel(QWidget* parent) : QLabel(parent) {
    setContentsMargins(1, 1, 1, 1);
}

void WholeFrameLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // After the text, which a label too small for its caption draws up to its edges.
    QPainter painter(this);
    const QColor colour = palette().color(foregroundRole());
    painter.fillRect(QRect(0, 0, width(), 1), colour);
    painter.fillRect(QRect(0, height() - 1, width(), 1), colour);
    painter.fillRect(QRect(0, 0, 1, height()), colour);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), colour);
}

} // namespace platform::qt
