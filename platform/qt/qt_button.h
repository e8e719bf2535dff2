/*
 * Puts a QPushButton behind the common button interface; the stored connection lets the destructor
 * cut the clicked signal, whose handler uses this object.
 */
#pragma once

#include "platform/common/button_base.h"
#include "platform/qt/qt_control.h"

#include <QMetaObject>

class QPushButton;

namespace platform::qt {

class QtButton final : public QtControl<common::ButtonBase> {
public:
    QtButton(QWidget* parent, const Twips& twips, const ButtonDesign& design);
    ~QtButton() override;

    void click() override;
    void setFocus() override;
    bool hasFocus() const override;

    QPushButton* button() const;

private:
    QMetaObject::Connection m_connection;
};

} // namespace platform::qt
