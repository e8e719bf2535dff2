#include "platform/win32/win32_beeper.h"

#include <windows.h>

namespace platform::win32 {

void Win32Beeper::beep() {
    MessageBeep(MB_OK);
}

} // namespace platform::win32
