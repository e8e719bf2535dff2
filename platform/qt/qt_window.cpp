#include "platform/qt/qt_window.h"

#include "platform/common/button_base.h"
#include "platform/qt/enter_to_default.h"
#include "platform/qt/handover.h"
#include "platform/qt/normal_state.h"
#include "platform/qt/qt_button.h"
#include "platform/qt/qt_calendar.h"
#include "platform/qt/qt_label.h"
#include "platform/qt/qt_text_box.h"
#include "platform/qt/qt_units.h"
#include "platform/qt/return_to_place.h"
#include "platform/qt/window_accessible.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

// The top-level widget, a dialog to Qt whatever role it plays: Enter presses the focused or
// else the default button, and Esc rejects, which presses the window's cancel button. Closing
// asks the window first.
class HostWidget final : public QDialog {
public:
    explicit HostWidget(QtWindow* owner) : m_owner(owner) {}
    void detach() { m_owner = nullptr; }

    void reject() override {
        if (!m_owner) {
            return;
        }
        for (common::ButtonBase* button : m_owner->buttons()) {
            if (button->isCancel()) {
                button->click();
                return;
            }
        }
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && m_owner) {
            m_owner->activated();
        }
        return QDialog::event(event);
    }

    void closeEvent(QCloseEvent* event) override {
        if (m_owner && !m_owner->unload()) {
            event->ignore();
            return;
        }
        event->accept();
    }

    // A window that belongs to another opens over it, as Qt's dialogs do: QDialog centres
    // itself on the window it is transient for, where window managers differ (xfwm4 and i3
    // put a dialog in the middle of the screen, mutter a utility window in its corner). A
    // window of its own is placed by the window system, as any other; QDialog would centre it
    // on the screen, so its handler is passed over then.
    void showEvent(QShowEvent* event) override {
        if (windowHandle() && windowHandle()->transientParent()) {
            QDialog::showEvent(event);
        } else {
            QWidget::showEvent(event); // NOLINT(bugprone-parent-virtual-call)
        }
    }

private:
    QtWindow* m_owner;
};

bool isProgramWindow(const QObject* object) {
    return dynamic_cast<const HostWidget*>(object) != nullptr;
}

QWidget* windowToBelongTo() {
    const auto* owner = static_cast<const QtWindow*>(common::WindowBase::owner());
    return owner ? owner->widget() : nullptr;
}

QtWindow::QtWindow(const WindowDesign& design, Twips twips, const QIcon& icon)
    : WindowBase(twips), m_host(std::make_unique<HostWidget>(this)),
      m_belongsToShownWindow(common::isDialog(design)) {
    installWindowAccessibility();
    // A window that serves another is a dialog of it, as window managers know dialogs: mutter
    // and KWin place it over the window it belongs to, and KWin gives it the focus as it
    // opens. (As a utility window, a Qt::Tool, mutter put it in the screen's corner, and KWin
    // left it without the focus at one opening in three.)
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags |= common::isDialog(design) ? Qt::Dialog : Qt::Window;
    if (design.closeBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    m_host->setWindowFlags(flags);
    m_host->setWindowTitle(toQString(design.caption));
    if (design.programIcon) {
        m_host->setWindowIcon(icon);
    }
    if (design.font) {
        m_host->setFont(toQFont(*design.font));
    }
    m_host->setFixedSize(twips.toPixels(design.clientWidth), twips.toPixels(design.clientHeight));
    keepNormalState(*m_host, !m_belongsToShownWindow);
}

QtWindow::~QtWindow() {
    m_host->detach();
    m_controls.clear();
    if (m_handover) {
        // Hidden and gone once the window taking over is active.
        m_handover->deleteWindowAfter();
        (void)m_host.release();
        return;
    }
    m_host->hide();
    // The window may be unloaded from one of its own button handlers; the widgets go once
    // that handler has returned.
    m_host.release()->deleteLater();
}

template <typename ControlType, typename... Arguments>
ControlType& QtWindow::add(Arguments&&... arguments) {
    auto control =
        std::make_unique<ControlType>(m_host.get(), twips(), std::forward<Arguments>(arguments)...);
    ControlType& result = *control;
    m_controls.push_back(std::move(control));
    return result;
}

Label& QtWindow::addLabel(const LabelDesign& design) {
    return add<QtLabel>(design);
}

Button& QtWindow::addButton(const ButtonDesign& design) {
    QtButton& button = add<QtButton>(design);
    keepButton(button);
    return button;
}

TextBox& QtWindow::addTextBox(const TextBoxDesign& design) {
    return add<QtTextBox>(design);
}

Calendar& QtWindow::addCalendar(const CalendarDesign& design) {
    QtCalendar& calendar = add<QtCalendar>(design);
    passEnterToDialog(*m_host, *calendar.widget());
    return calendar;
}

void QtWindow::show() {
    // A window without a taskbar entry is a dialog of the window it is opened from: the
    // window system places it over that window and keeps it above it.
    QWidget* owner = m_belongsToShownWindow ? windowToBelongTo() : nullptr;
    if (owner && owner != m_host.get()) {
        m_host->winId();
        m_host->windowHandle()->setTransientParent(owner->windowHandle());
    }
    if (m_handover) {
        // Shown again before it was hidden: it stays.
        delete m_handover.data();
    }
    if (m_hiddenAt && m_host->windowHandle() && !m_host->isVisible()) {
        // Without a place of its own, a window shown again is placed anew by the window
        // manager; it comes back where the user left it.
        showAtPlace(*m_host, *m_hiddenAt);
    } else {
        m_host->show();
    }
    m_host->raise();
    m_host->activateWindow();
}

void QtWindow::hide() {
    // A Wayland compositor places every window itself: there a program cannot put one back.
    if (m_host->isVisible() && !onWayland()) {
        m_hiddenAt = m_host->geometry().topLeft();
    }
    if (m_handover) {
        return;
    }
    m_handover = Handover::begin(*m_host);
    if (!m_handover) {
        m_host->hide();
    }
}

bool QtWindow::isVisible() const {
    return m_host->isVisible() && !m_handover;
}

std::string QtWindow::caption() const {
    return m_host->windowTitle().toStdString();
}

int QtWindow::clientPixelWidth() const {
    return m_host->width();
}

int QtWindow::framePixelWidth() const {
    return m_host->frameGeometry().width() - m_host->width();
}

void QtWindow::setClientPixelWidth(int pixels) {
    m_host->setFixedWidth(pixels);
}

QWidget* QtWindow::widget() const {
    return m_host.get();
}

} // namespace platform::qt
