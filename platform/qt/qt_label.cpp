#include "platform/qt/qt_label.h"

#include "platform/qt/caption_widget.h"
#include "platform/qt/qt_units.h"

namespace platform::qt {

QtLabel::QtLabel(QWidget* parent, const Twips& twips, const LabelDesign& design)
    : QtControl<common::LabelBase>(new CaptionWidget(parent), twips, design.autoSize) {
    CaptionWidget* const widget = label();
    widget->setAlignment(toQtAlignment(design.alignment));
    widget->setFont(toQFont(design.font));
    if (design.border) {
        widget->setFrameStyle(QFrame::Box | QFrame::Plain);
        widget->setLineWidth(1);
    }
    widget->setDecorative(design.decorative);
    // A colour the design leaves open stays unset, so that it comes from the application's
    // palette and follows it when the colour scheme changes.
    QPalette palette = widget->palette();
    if (design.foreground) {
        palette.setColor(QPalette::WindowText, toQColor(*design.foreground));
    }
    if (design.background) {
        palette.setColor(QPalette::Window, toQColor(*design.background));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
    place(design.bounds);
    setCaption(design.caption);
}

CaptionWidget* QtLabel::label() const {
    return static_cast<CaptionWidget*>(widget());
}

void QtLabel::takeLines(common::CaptionChange& change) {
    label()->setLines(lines(), change);
    nameBuddy();
}

bool QtLabel::fitToLines() {
    const QSize fitted = label()->sizeHint();
    if (fitted == label()->size()) {
        return false;
    }
    label()->resize(fitted);
    return true;
}

void QtLabel::repaint(const common::CaptionChange& change) {
    label()->repaintLines(change);
}

void QtLabel::postVisibilitySync() {
    QMetaObject::invokeMethod(
        &m_syncReceiver, [this] { syncVisibility(); }, Qt::QueuedConnection);
}

void QtLabel::showWidget(bool shown) {
    widget()->setVisible(shown);
}

void QtLabel::setLabelFor(Control& control) {
    if (const auto* named = dynamic_cast<const WidgetControl*>(&control)) {
        label()->setBuddy(named->widget());
        nameBuddy();
    }
}

void QtLabel::nameBuddy() {
    // Qt names a control after the text of its QLabel buddy, and this label keeps its text
    // to itself; the control is named explicitly instead.
    if (QWidget* buddy = label()->buddy()) {
        buddy->setAccessibleName(label()->text());
    }
}

} // namespace platform::qt
