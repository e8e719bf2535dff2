#include "platform/qt/normal_state.h"

#include "platform/qt/qt_units.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QObject>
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

// Follows the changes of state of a widget's window, from when the window is made: made earlier
// by winId(), a message box would be native, and Qt then makes every other child of its parent
// native too; a message box's parent is the window it belongs to, whose controls would all become
// windows of their own.
class NormalState final : public QObject {
public:
    NormalState(QWidget& widget, bool inTaskbar)
        : QObject(&widget), m_widget(widget), m_inTaskbar(inTaskbar) {
        widget.installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // The window is made before the widget is first shown, and made anew if Qt must.
        if (event->type() == QEvent::Show) {
            follow();
        }
        return false;
    }

private:
    void follow() {
        QWindow* window = m_widget.windowHandle();
        if (!window || window == m_followed) {
            return;
        }
        m_followed = window;
        connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowNoState) {
                return;
            }
            // Not at once: the request may come from Qt's own title bar, which showing the
            // window anew replaces, and a window manager minimises a window's owner before the
            // window. Still ahead of a Wayland compositor's answer, which Qt takes on in a later
            // turn of the event loop.
            QTimer::singleShot(0, this, [this] {
                if (!staysMinimised(m_widget, m_inTaskbar)) {
                    showInNormalState(m_widget);
                }
            });
        });
    }

    QWidget& m_widget;
    bool m_inTaskbar;
    QPointer<QWindow> m_followed;
};

} // namespace

void keepNormalState(QWidget& widget, bool inTaskbar) {
    new NormalState(widget, inTaskbar);
}

} // namespace platform::qt
