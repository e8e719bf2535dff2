#pragma once

#include <QLabel>

namespace platform::qt {

// A QLabel in a box frame of one pixel that stays whole at every screen scale. Qt 6.4 strokes
// a QFrame's plain box as lines, and at a fractional scale (125 %) its right or bottom line can
// fall just outside the label's device pixels: the frame shows open on that side, for some
// places of the label and not for others. Drawn as four filled bands instead, each band covers
// at least one device pixel inside the label. The text keeps the frame's pixel free, as in a
// QFrame.
class WholeFrameLabel final : public QLabel {
    Q_OBJECT

public:
    explicit WholeFrameLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::qt
