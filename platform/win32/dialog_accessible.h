#pragma once

#include <windows.h>

namespace platform::win32 {

// The answer to WM_GETOBJECT for the client area of a dialog: Windows' own accessible object
// for the window, which names it and lists its controls, in the role of a dialog. Windows
// gives that role only to the windows of its own dialog class. Zero when there is none, so
// that the window system answers as usual.
LRESULT dialogAccessibleObject(HWND window, WPARAM wParam);

} // namespace platform::win32
