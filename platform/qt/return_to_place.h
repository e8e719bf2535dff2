#pragma once

#include <QPoint>

class QWidget;

namespace platform::qt {

// Shows a window that was hidden where its client area stood, as window managers that follow
// the window's gravity do at once. i3 takes the place it is given when a window is mapped for
// the frame's, whatever the gravity, and would put the window lower by its title bar at every
// showing; once it is mapped, i3 takes a new place as the client area's, as every window
// manager does, and the window is moved there once. Under Wayland nothing is placed: the
// compositor places every window.
void showAtPlace(QWidget& widget, QPoint clientTopLeft);

} // namespace platform::qt
