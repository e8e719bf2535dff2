#include "platform/qt/qt_window.h"

#include "platform/common/button_base.h"
#include "platform/qt/caption_widget.h"
#include "platform/qt/qt_button.h"
#include "platform/qt/qt_calendar.h"
#include "platform/qt/qt_label.h"
#include "platform/qt/qt_text_box.h"
#include "platform/qt/qt_units.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

namespace {

// The shown windows that belong to this one (its dialog, its open message boxes) and theirs, each
// after the window it belongs to.
QList<QWindow*> shownBelongings(const QWindow* owner) {
    QList<QWindow*> found;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->transientParent() == owner && window->isVisible()) {
            found.append(window);
            found.append(shownBelongings(window));
        }
    }
    return found;
}

// Puts the window back in its normal state. Under Wayland it is shown anew: the compositor
// then sees a new window and forgets what was asked of the old one. Elsewhere the window
// manager takes the window back where it stood.
void showInNormalState(QWidget& widget) {
    if (!widget.isVisible()) {
        return;
    }
    if (!onWayland()) {
        widget.setWindowState(Qt::WindowNoState);
        return;
    }
    QWindow* window = widget.windowHandle();
    // A box names the window it belongs to only when it is shown, and the compositor keeps it
    // above that window only while the window lives. So the boxes leave with the window and are
    // shown again after it, above it, the last one taking the focus.
    const QList<QWindow*> boxes = shownBelongings(window);
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        (*box)->hide();
    }
    window->hide();
    window->setWindowStates(Qt::WindowNoState);
    window->show();
    for (QWindow* box : boxes) {
        box->show();
    }
    if (!boxes.isEmpty()) {
        boxes.last()->requestActivate();
    }
}

// Whether the user can bring a minimised window back: through its own taskbar entry, or through
// that of the window it belongs to, which takes it along when it comes back.
bool staysMinimised(const QWidget& widget, bool inTaskbar) {
    const QWindow* window = widget.windowHandle();
    if (onWayland() || !(window->windowStates() & Qt::WindowMinimized)) {
        return false;
    }
    const QWindow* owner = window->transientParent();
    return inTaskbar || (owner && (owner->windowStates() & Qt::WindowMinimized));
}

// A window the program hides while it is the active one leaves the choice of the next active
// window to the window manager. Under X11 that races with the window the program has just shown
// in its place, which asks to be activated as soon as it is mapped: openbox took the focus from
// it and gave it back (the window manager's own fall-back), and a screen reader announced the
// new window twice. So the old window stays up until the new one has the focus, a moment at
// most; then no window of the program is left without it.
constexpr int handoverTimeoutMilliseconds = 500;

} // namespace

// Hides its window once the arriving window is active, or once the moment is over. It is the
// leaving window's child, and goes with it.
class Handover final : public QObject {
public:
    Handover(QWidget* leaving, QWidget* arriving) : QObject(leaving), m_leaving(leaving) {
        const QPointer<QWidget> waitedFor(arriving);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, waitedFor](QWindow* now) {
            if (!waitedFor || (now && now == waitedFor->windowHandle())) {
                finish();
            }
        });
        connect(arriving, &QObject::destroyed, this, &Handover::finish);
        QTimer::singleShot(handoverTimeoutMilliseconds, this, &Handover::finish);
    }

    // The window goes entirely once hidden: its QtWindow is gone already.
    void deleteWindowAfter() { m_deleteWindow = true; }

    void finish() {
        if (m_finished) {
            return;
        }
        m_finished = true;
        m_leaving->hide();
        if (m_deleteWindow) {
            m_leaving->deleteLater();
        }
        deleteLater();
    }

private:
    QWidget* m_leaving;
    bool m_deleteWindow{false};
    bool m_finished{false};
};

// The top-level widget, a dialog to Qt whatever role it plays: Enter presses the focused or
// else the default button, and Esc rejects, which presses the window's cancel button. Closing
// asks the window first.
class HostWidget final : public QDialog {
public:
    explicit HostWidget(QtWindow* owner) : m_owner(owner) {}
    void detach() { m_owner = nullptr; }

    // Enter in a control that would keep it to itself (a calendar takes Enter for its own
    // use) still reaches the window: the control handles it first, so that what is being
    // typed in it counts, and then the window's default button is pressed.
    void keepEnterFrom(QWidget* control) {
        control->installEventFilter(this);
        for (QWidget* inner : control->findChildren<QWidget*>()) {
            inner->installEventFilter(this);
        }
    }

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

    // A dialog would centre itself on the screen; the window system places the window, as it
    // places any other. So QDialog's own handler is passed over on purpose.
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event); // NOLINT(bugprone-parent-virtual-call)
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || m_forwardingEnter) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            return false;
        }
        // Enter in the calendar's month menu only chooses the month.
        const auto* target = qobject_cast<QWidget*>(watched);
        if (target && target->window()->windowType() == Qt::Popup) {
            return false;
        }
        m_forwardingEnter = true;
        QCoreApplication::sendEvent(watched, event);
        m_forwardingEnter = false;
        QDialog::keyPressEvent(key);
        return true;
    }

    void keyPressEvent(QKeyEvent* event) override {
        // While a control handles its Enter first, the press is the filter's to make.
        if (!m_forwardingEnter) {
            QDialog::keyPressEvent(event);
        }
    }

private:
    QtWindow* m_owner;
    bool m_forwardingEnter{false};
};

namespace {

// The program's window that is shown but not yet active while `leaving` is, if any.
QWidget* windowTakingOver(const QWidget& leaving) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !leaving.isActiveWindow()) {
        return nullptr;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != &leaving && dynamic_cast<HostWidget*>(widget) != nullptr &&
            widget->isVisible() && !widget->isActiveWindow()) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

void keepNormalState(QWidget& widget, bool inTaskbar) {
    widget.winId();
    QObject::connect(widget.windowHandle(), &QWindow::windowStateChanged, &widget,
                     [&widget, inTaskbar](Qt::WindowState state) {
                         if (state == Qt::WindowNoState) {
                             return;
                         }
                         // Not at once: the request may come from Qt's own title bar, which
                         // showing the window anew replaces, and a window manager minimises a
                         // window's owner before the window. Still ahead of a Wayland
                         // compositor's answer, which Qt takes on in a later turn of the event
                         // loop.
                         QTimer::singleShot(0, &widget, [&widget, inTaskbar] {
                             if (!staysMinimised(widget, inTaskbar)) {
                                 showInNormalState(widget);
                             }
                         });
                     });
}

QWidget* windowToBelongTo() {
    const auto* owner = static_cast<const QtWindow*>(common::WindowBase::owner());
    return owner ? owner->widget() : nullptr;
}

namespace {

// A window as assistive tools see it: a dialog, holding its controls but no decorative label.
// (Qt would make every window a plain client area, a "filler" to a screen reader.) Every window
// is a dialog, as on Windows: a screen reader reads a dialog's texts when it appears (Orca
// reads a frame's title alone), and the main window's texts are its date, time and countdown.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(HostWidget* host) : QAccessibleWidget(host, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = shownChildren();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> shownChildren() const {
        QList<QAccessibleInterface*> children;
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
            QAccessibleInterface* child = QAccessibleWidget::child(index);
            const auto* caption = child ? qobject_cast<CaptionWidget*>(child->object()) : nullptr;
            if (child && !(caption && caption->isDecorative())) {
                children.append(child);
            }
        }
        return children;
    }
};

QAccessibleInterface* windowFactory(const QString& /*className*/, QObject* object) {
    if (auto* host = dynamic_cast<HostWidget*>(object)) {
        return new WindowAccessible(host);
    }
    return nullptr;
}

} // namespace

QtWindow::QtWindow(const WindowDesign& design, Twips twips, const QIcon& icon)
    : WindowBase(twips), m_host(std::make_unique<HostWidget>(this)),
      m_belongsToShownWindow(common::isDialog(design)) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    (void)factoryInstalled;
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (common::isDialog(design)) {
        flags |= Qt::Tool;
    } else {
        flags |= Qt::Window;
    }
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
    keepControl(result);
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
    m_host->keepEnterFrom(calendar.widget());
    return calendar;
}

void QtWindow::show() {
    // A window without a taskbar entry is a dialog of the window it is opened from: the
    // compositor keeps it above that window, and lists it with it.
    QWidget* owner = m_belongsToShownWindow ? windowToBelongTo() : nullptr;
    if (owner && owner != m_host.get()) {
        m_host->winId();
        m_host->windowHandle()->setTransientParent(owner->windowHandle());
    }
    if (m_hiddenAt && m_host->windowHandle()) {
        // Without a position of its own, a window shown again is placed anew by the window
        // manager; it comes back where the user left it. Moving the widget to where it
        // already is would change nothing, so the position is given to the window itself,
        // which then asks the window manager for exactly that place.
        m_host->windowHandle()->setPosition(*m_hiddenAt);
    }
    if (m_handover) {
        // Shown again before it was hidden: it stays.
        delete m_handover.data();
    }
    m_host->show();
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
    if (QWidget* arriving = windowTakingOver(*m_host)) {
        m_handover = new Handover(m_host.get(), arriving);
        return;
    }
    m_host->hide();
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

void QtWindow::afterHandler(std::function<void()> task) {
    QTimer::singleShot(0, &m_waiting, std::move(task));
}

QWidget* QtWindow::widget() const {
    return m_host.get();
}

} // namespace platform::qt
