#pragma once

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"

#include <QWidget>

// The Qt widget behind a window, for the tests that look at Qt itself.
inline QWidget* widgetOf(platform::Window& window) {
    return dynamic_cast<platform::qt::QtWindow&>(window).widget();
}
