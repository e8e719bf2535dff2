#pragma once

#include "platform/common/label_base.h"
#include "platform/qt/qt_control.h"

#include <QLabel>

namespace platform::qt {

// The light copy of an engraved text (see LabelDesign::decorative): a QLabel that is only
// drawn. Assistive tools find no element for it, and its window leaves it out of what they see.
class DecorativeLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// A label: a QLabel showing its caption as plain text.
class QtLabel final : public QtControl<common::LabelBase> {
public:
    QtLabel(QWidget* parent, const Twips& twips, const LabelDesign& design);

    void setLabelFor(Control& control) override;

    QLabel* label() const;

private:
    void showCaption(const std::string& caption) override;
    void fitToCaption() override;
    void showWidget(bool shown) override;
    void nameBuddy();
};

} // namespace platform::qt
