#pragma once

class QWidget;

namespace platform::qt {

// No window of the program can be maximised: each has a fixed size, and a maximised or full-screen
// window of fixed size does not fill what it is given (weston ends the program for it). Yet some
// ask for it all the same: Qt 6.4's own title bar on Wayland offers maximise and minimise buttons
// whatever a window's flags say, and window managers such as openbox offer full screen and
// minimise. So such a request is undone: the window returns to its normal state before the
// program takes on the answer. A minimised window stays minimised only where the user can bring
// it back: under X11, a window with a taskbar entry, and a window whose owner is minimised too,
// which comes back with it. Under Wayland every minimise the program hears of is undone: a
// compositor such as weston lists no minimised window anywhere, and the program cannot tell
// whether it does.
void keepNormalState(QWidget& widget, bool inTaskbar);

} // namespace platform::qt
