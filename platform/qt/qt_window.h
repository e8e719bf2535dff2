#pragma once

#include "platform/common/window_base.h"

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

// Qt's own title bar on Wayland offers maximise and minimise buttons whatever a window's flags
// say, and the compositor obeys them: weston ends the program when a window of fixed size
// does not fill the maximised size it is given, and a minimised window cannot be brought back
// where there is no task bar. No window of the program has these buttons, so on Wayland any
// such request is undone: the window is shown anew, in its normal state, before the program
// takes on the compositor's answer. Elsewhere the window manager respects the fixed size.
void keepNormalState(QWidget& widget);

// The widget of the window that a new window or message box belongs to (WindowBase::owner).
QWidget* windowToBelongTo();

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
    int outerPixelWidth() const override;
    void setOuterPixelWidth(int pixels) override;

    std::unique_ptr<HostWidget> m_host;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::shared_ptr<CalendarPool> m_calendars;
    bool m_belongsToShownWindow;
    // Where the window was when it was last hidden.
    std::optional<QPoint> m_hiddenAt;
};

} // namespace platform::qt
