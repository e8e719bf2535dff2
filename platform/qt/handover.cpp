/*
 * Postpones hiding a window until the one shown in its place has the focus. begin() picks the
 * arriving window, and the constructor arms three triggers: a focus change, the arriving window's
 * destruction and a timeout. Whichever comes first runs finish(), and m_finished turns later ones
 * into no-ops. Until then the application-wide event filter swallows input meant for the leaving
 * window.
 */
#include "platform/qt/handover.h"

#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

namespace {

// How long the leaving window waits for the window manager at most.
constexpr int handoverTimeoutMilliseconds = 500;

// What a user or an assistive tool does to a window: keys, shortcuts and access keys, the
// pointer's buttons and wheel, typed text.
bool isInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

Handover* Handover::begin(QWidget& leaving) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !leaving.isActiveWindow()) {
        return nullptr;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != &leaving && isProgramWindow(widget) && widget->isVisible() &&
            !widget->isActiveWindow()) {
            return new Handover(leaving, *widget);
        }
    }
    return nullptr;
}

// The hand-over is the leaving window's child, and goes with it.
Handover::Handover(QWidget& leaving, QWidget& arriving) : QObject(&leaving), m_leaving(&leaving) {
    const QPointer<QWidget> waitedFor(&arriving);
    // While the focus moves, Qt can report no focus window at all; that null does not end the wait
    // unless the arriving window is gone too.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, waitedFor](QWindow* now) {
        if (!waitedFor || (now && now == waitedFor->windowHandle())) {
            finish();
        }
    });
    connect(&arriving, &QObject::destroyed, this, &Handover::finish);
    QTimer::singleShot(handoverTimeoutMilliseconds, this, &Handover::finish);
    qApp->installEventFilter(this);
}

// Works on either side of finish(): before it the flag is left for finish() to act on, after it
// the window is deleted here. The caller's pointer holds only until the event loop runs this
// object's own deferred deletion.
void Handover::deleteWindowAfter() {
    m_deleteWindow = true;
    if (m_finished) {
        m_leaving->deleteLater();
    }
}

void Handover::finish() {
    if (m_finished) {
        return;
    }
    // Set before hide(), which can change the focus window and so lead back into this method.
    m_finished = true;
    qApp->removeEventFilter(this);
    m_leaving->hide();
    if (m_deleteWindow) {
        m_leaving->deleteLater();
    }
    deleteLater();
}

bool Handover::eventFilter(QObject* watched, QEvent* event) {
    if (m_finished || !isInput(*event)) {
        return false;
    }
    // Qt delivers input to the native window first and then to a widget inside it, so both kinds
    // of receiver are checked.
    if (const auto* widget = qobject_cast<QWidget*>(watched)) {
        return widget->window() == m_leaving;
    }
    if (const auto* window = qobject_cast<QWindow*>(watched)) {
        return window == m_leaving->windowHandle();
    }
    return false;
}

} // namespace platform::qt
