#include "platform/win32/win32_beeper.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_toolkit.h"
#include "settings/program_folder.h"
#include "ui/main_window.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Started from a Downloads folder, the program must not load a library planted beside it:
    // libraries come from Windows' own folder only.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    platform::win32::Win32Toolkit toolkit;
    platform::win32::Win32Clock clock;
    platform::win32::Win32MessageBox messageBox;
    platform::win32::Win32Beeper beeper;
    const platform::Services services{
        toolkit,
        clock,
        messageBox,
        beeper,
        {settings::programDirectory(), settings::directorySeparator, settings::userDirectory()}};

    ui::frmHarrwerk window(services);
    window.Load();
    window.Show();
    return toolkit.run();
}
