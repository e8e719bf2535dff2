#pragma once

#include "platform/qt/qt_button.h"
#include "platform/qt/qt_calendar.h"
#include "platform/qt/qt_label.h"
#include "platform/qt/qt_text_box.h"
#include "platform/qt/qt_window.h"

#include <QWidget>

// The Qt widget behind a window, for the tests that look at Qt itself.
inline QWidget* widgetOf(platform::Window& window) {
    return dynamic_cast<platform::qt::QtWindow&>(window).widget();
}
