#pragma once

#include <windows.h>

// The thread's message loop. Keys for the program's windows pass through IsDialogMessage,
// which gives Tab, Shift+Tab, the arrow keys, Enter, Esc and access keys their meaning in a
// dialog.
namespace platform::win32 {

// Runs until the program is asked to end; returns its exit status.
int runMessageLoop();

// Handles the messages that are waiting, without waiting for more. Returns false if one of
// them asked the program to end.
bool processPendingMessages();

void dispatchMessage(MSG& message);

} // namespace platform::win32
