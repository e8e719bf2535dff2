#include "platform/qt/handover.h"

#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

namespace {

// How long the leaving window waits for the window manager at most.
constexpr int handoverTimeoutMilliseconds = 500;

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
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, waitedFor](QWindow* now) {
        if (!waitedFor || (now && now == waitedFor->windowHandle())) {
            finish();
        }
    });
    connect(&arriving, &QObject::destroyed, this, &Handover::finish);
    QTimer::singleShot(handoverTimeoutMilliseconds, this, &Handover::finish);
}

void Handover::finish() {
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

} // namespace platform::qt
