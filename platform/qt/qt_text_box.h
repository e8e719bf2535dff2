#pragma once

#include "platform/qt/qt_control.h"

class QLineEdit;

namespace platform::qt {

class FilteringLineEdit;

// A line edit whose typed characters pass through the key-press handler first.
class QtTextBox final : public QtControl<common::ControlBase<TextBox>> {
public:
    QtTextBox(QWidget* parent, const Twips& twips, const TextBoxDesign& design);
    ~QtTextBox() override;

    std::string text() const override;
    void setText(const std::string& text) override;
    void setOnKeyPress(std::function<std::uint32_t(std::uint32_t)> handler) override;
    void setFocus() override;
    bool hasFocus() const override;

    QLineEdit* lineEdit() const;

private:
    FilteringLineEdit* edit() const;
};

} // namespace platform::qt
