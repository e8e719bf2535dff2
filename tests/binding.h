#pragma once

#include "platform/toolkit.h"

#include <memory>

// What the window tests need of the binding they are built with, so that the same tests run
// on Qt and on Win32. Each binding has its own implementation (binding_qt.cpp,
// binding_win32.cpp).
namespace binding {

// The binding's toolkit, laying windows out at a fixed resolution whatever the screen's.
std::unique_ptr<platform::Toolkit> makeToolkit(double twipsPerPixel);

// Lets the events that are waiting and the deferred work run.
void settle();

// Closes a window the way the window system's close box does.
void closeAsWindowSystem(platform::Window& window);

// Runs the event loop until the program is asked to end; returns its exit status.
int runUntilQuit();

// Makes the window the active one, as a user's click into it would.
void activate(platform::Window& window);

enum class Key { Enter, Escape, Tab };

// Presses a key in the window's focused control, along the path a real key takes: the window
// is made the active one first, as a user's click would.
void press(platform::Window& window, Key key);

} // namespace binding
