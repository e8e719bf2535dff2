#include "platform/win32/message_loop.h"

namespace platform::win32 {

void dispatchMessage(MSG& message) {
    // Only keys have a dialog meaning; the timer's ten messages a second go straight on. Every
    // window of the program is a dialog.
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.hwnd) {
        HWND root = GetAncestor(message.hwnd, GA_ROOT);
        if (root && IsDialogMessageW(root, &message)) {
            return;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int runMessageLoop() {
    MSG message{};
    for (;;) {
        const BOOL result = GetMessageW(&message, nullptr, 0, 0);
        if (result == 0) {
            return static_cast<int>(message.wParam);
        }
        if (result < 0) {
            return 1;
        }
        dispatchMessage(message);
    }
}

bool processPendingMessages() {
    bool going = true;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            going = false;
            continue;
        }
        dispatchMessage(message);
    }
    return going;
}

} // namespace platform::win32
