#pragma once

#include "platform/common/window_base.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QIcon;
class QWidget;

namespace platform::qt {

class Handover;
class HostWidget;

using common::Twips;

// Whether the object is the top-level widget of one of the program's windows.
bool isProgramWindow(const QObject* object);

// The widget of the window that a new window or message box belongs to (WindowBase::owner).
QWidget* windowToBelongTo();

class QtWindow final : public common::WindowBase {
public:
    QtWindow(const WindowDesign& design, Twips twips, const QIcon& icon);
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
    int clientPixelWidth() const override;
    int framePixelWidth() const override;
    void setClientPixelWidth(int pixels) override;

    std::unique_ptr<HostWidget> m_host;
    // While the window waits for the one taking over to be active before it hides.
    QPointer<Handover> m_handover;
    std::vector<std::unique_ptr<Control>> m_controls;
    bool m_belongsToShownWindow;
    // Where the window's client area was when it was last hidden.
    std::optional<QPoint> m_hiddenAt;
};

} // namespace platform::qt
