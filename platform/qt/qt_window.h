#pragma once

#include "platform/qt/qt_units.h"
#include "platform/toolkit.h"

#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

class CalendarPool;
class QIcon;
class QWidget;

namespace platform::qt {

class HostWidget;
class QtButton;

class QtWindow final : public Window {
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
    bool unload() override;
    void setOnQueryUnload(std::function<CloseAnswer()> handler) override;
    void setOnUnload(std::function<void()> handler) override;

    std::string caption() const override;
    int outerWidth() const override;
    void setOuterWidth(int twips) override;

    QWidget* widget() const;

    // Called by the host widget.
    bool queryClose();
    void closed();
    void pressEnter();
    void pressEscape();

private:
    template <typename Control, typename Design> Control& add(const Design& design);

    Twips m_twips;
    std::unique_ptr<HostWidget> m_host;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<QtButton*> m_buttons;
    std::function<CloseAnswer()> m_onQueryUnload;
    std::function<void()> m_onUnload;
    std::optional<QPoint> m_hiddenAt;
    std::shared_ptr<CalendarPool> m_calendars; // where the window was when it was last hidden
};

} // namespace platform::qt
