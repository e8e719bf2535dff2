#include "platform/qt/qt_button.h"

#include "platform/qt/qt_units.h"

#include <QPushButton>

namespace platform::qt {

QtButton::QtButton(QWidget* parent, const Twips& twips, const ButtonDesign& design)
    : QtControl<common::ButtonBase>(new QPushButton(parent), twips, design.role) {
    QPushButton* const widget = button();
    widget->setText(toQString(design.caption));
    widget->setFont(toQFont(design.font));
    // In its dialog the button is pressed by Enter while it has the focus (auto-default), and
    // the default one also while the focus is elsewhere.
    widget->setDefault(isDefault());
    place(design.bounds);
    m_connection = QObject::connect(widget, &QPushButton::clicked, [this] { clicked(); });
}

QtButton::~QtButton() {
    QObject::disconnect(m_connection);
}

QPushButton* QtButton::button() const {
    return static_cast<QPushButton*>(widget());
}

void QtButton::click() {
    button()->click();
}

void QtButton::setFocus() {
    widget()->setFocus(Qt::OtherFocusReason);
}

bool QtButton::hasFocus() const {
    return widget()->hasFocus();
}

} // namespace platform::qt
