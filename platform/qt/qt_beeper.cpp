/*
 * Sounds the system beep and, if m_flash is set, shows the focused widget in its highlight colours
 * for a moment. The dynamic property marks a running flash, so that a second beep cannot save the
 * flashed palette as the original.
 */
#include "platform/qt/qt_beeper.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>
#include <QWidget>

namespace platform::qt {

namespace {

constexpr int flashMilliseconds = 150;
constexpr char flashing[] = "harrwerkFlashing";

void flash(QWidget* widget) {
    if (!widget || widget->property(flashing).toBool()) {
        return;
    }
    widget->setProperty(flashing, true);
    const QPalette original = widget->palette();
    QPalette flashed = original;
    flashed.setColor(QPalette::Base, original.color(QPalette::Highlight));
    flashed.setColor(QPalette::Text, original.color(QPalette::HighlightedText));
    widget->setPalette(flashed);
    // With the widget as context, the callback is dropped if the widget goes first.
    QTimer::singleShot(flashMilliseconds, widget, [widget, original] {
        widget->setPalette(original);
        widget->setProperty(flashing, false);
    });
}

} // namespace

void QtBeeper::beep() {
    QApplication::beep();
    if (m_flash) {
        flash(QApplication::focusWidget());
    }
}

} // namespace platform::qt
