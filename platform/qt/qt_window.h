#pragma once

#include "platform/common/window_base.h"

#include <QMetaObject>
#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

class QIcon;
class QWidget;

namespace platform::qt {

class CalendarPool;
class HostWidget;

using common::Twips;

class QtWindow final : public common::WindowBase {
public:
    // Calendars come from the pool, when there is one.
    QtWindow(const WindowDesign& design, Twips twips, const QIcon& icon,
             std::shared_ptr<CalendarPool> calendars = nullptr);
    ~QtWindow() override;

    Label& addLabel(const LabelDesign& design) override;
    Button& addButton(const ButtonDesign& design) override;
    TextBox& addTextBox(const TextBoxDesign& design) override;
    Calendar& addCalendar(const CalendarDesign& design) override;

    void show() override;
    void hide() override;
    bool isVisible() const override;
    std::string caption() const override;

    QWidget* widget() const;

private:
    friend class HostWidget;

    template <typename Control, typename... Arguments> Control& add(Arguments&&... arguments);
    void dismiss() override;
    int outerPixelWidth() const override;
    void setOuterPixelWidth(int pixels) override;
    void pressEnter();
    void pressEscape();

    std::unique_ptr<HostWidget> m_host;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::shared_ptr<CalendarPool> m_calendars;
    // Where the window was when it was last hidden.
    std::optional<QPoint> m_hiddenAt;
    QMetaObject::Connection m_focusFollower;
};

} // namespace platform::qt
