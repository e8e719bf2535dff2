#include "binding.h"

#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace binding {

std::unique_ptr<platform::Toolkit> makeToolkit(double twipsPerPixel) {
    auto toolkit = std::make_unique<platform::qt::QtToolkit>();
    toolkit->setTwipsPerPixelX(twipsPerPixel);
    return toolkit;
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeAsWindowSystem(platform::Window& window) {
    dynamic_cast<platform::qt::QtWindow&>(window).widget()->close();
}

int runUntilQuit() {
    return QApplication::exec();
}

void activate(platform::Window& window) {
    QWidget* widget = dynamic_cast<platform::qt::QtWindow&>(window).widget();
    widget->activateWindow();
    // A window that never turns active still gets the key, as the focus widget has it.
    (void)QTest::qWaitForWindowActive(widget);
}

void press(platform::Window& window, Key key) {
    activate(window);
    QWidget* widget = dynamic_cast<platform::qt::QtWindow&>(window).widget();
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    switch (key) {
    case Key::Enter:
        QTest::keyClick(focused, Qt::Key_Return);
        break;
    case Key::Escape:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    case Key::Tab:
        QTest::keyClick(focused, Qt::Key_Tab);
        break;
    }
}

} // namespace binding
