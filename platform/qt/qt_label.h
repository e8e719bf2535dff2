#pragma once

#include "platform/common/label_base.h"
#include "platform/qt/qt_control.h"

#include <QObject>

namespace platform::qt {

class CaptionWidget;

// A label, drawn by a CaptionWidget, which repaints only the cells of its lines (a digit, or a
// run of other characters; see common::Cells) whose text changed.
class QtLabel final : public QtControl<common::LabelBase> {
public:
    QtLabel(QWidget* parent, const Twips& twips, const LabelDesign& design);

    void setLabelFor(Control& control) override;

    CaptionWidget* label() const;

private:
    void takeLines(common::CaptionChange& change) override;
    bool fitToLines() override;
    void repaint(const common::CaptionChange& change) override;
    void postVisibilitySync() override;
    void showWidget(bool shown) override;
    void nameBuddy();

    // A sync posted to this object is dropped when the label goes before it arrives.
    QObject m_syncReceiver;
};

} // namespace platform::qt
