// Opens and cancels the settings dialog of harrwerk.exe's windows again and again, as a user
// who keeps the program for months would, and reports what grows: GDI objects (fonts among
// them), USER objects and private memory.
//   dialog_cycles_win32 [CYCLES]          the real dialog (300 by default, after 20 that settle)
//   dialog_cycles_win32 [CYCLES] --bare   a bare month calendar given a font, made and destroyed
//                                         as often, to tell the system's share from ours
// Windows reports the counts itself. Wine does not (GetGuiResources gives 0), so there the GDI
// objects are counted in the process's handle table and the windows one by one.
#include "fakes.h"

#include "platform/win32/message_loop.h"
#include "platform/win32/win32_toolkit.h"
#include "settings/program_folder.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

struct Counts {
    long gdi{0};
    long fonts{0};
    long user{0};
    long privateKilobytes{0};
};

// Wine's shared GDI handle table, as the process environment block points to it: entries of
// 24 bytes whose byte 14 is the object's type (0 when free, 0x0a for a font).
void countGdiInTable(Counts& counts) {
    PROCESS_BASIC_INFORMATION process{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process,
                                  sizeof(process), nullptr) != 0) {
        return;
    }
    const auto* peb = reinterpret_cast<const char*>(process.PebBaseAddress);
    const char* table = nullptr;
    std::memcpy(&table, peb + 0xF8, sizeof(table));
    if (!table) {
        return;
    }
    constexpr std::size_t entrySize = 24;
    constexpr std::size_t entries = 0x10000;
    for (std::size_t index = 0; index < entries; ++index) {
        const auto type = static_cast<unsigned char>(table[index * entrySize + 14]);
        if (type != 0) {
            ++counts.gdi;
            counts.fonts += type == 0x0a ? 1 : 0;
        }
    }
}

BOOL CALLBACK countWindow(HWND window, LPARAM total) {
    ++*reinterpret_cast<long*>(total);
    EnumChildWindows(window, &countWindow, total);
    return TRUE;
}

long windowsOfThisThread() {
    long total = 0;
    EnumThreadWindows(GetCurrentThreadId(), &countWindow, reinterpret_cast<LPARAM>(&total));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
        total += GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() ? 1 : 0;
    }
    return total;
}

Counts measure() {
    Counts counts;
    counts.gdi = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    counts.user = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    if (counts.gdi == 0) {
        countGdiInTable(counts);
    } else {
        counts.fonts = -1; // Windows does not say
    }
    if (counts.user == 0) {
        counts.user = windowsOfThisThread();
    }
    PROCESS_MEMORY_COUNTERS_EX memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                         sizeof(memory));
    // Wine leaves PrivateUsage at 0; the page-file usage it reports is the same figure.
    counts.privateKilobytes = static_cast<long>(
        (memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1024);
    return counts;
}

void report(const char* what, int cycles, const Counts& before, const Counts& after) {
    std::printf("%s, %d cycles after 20: GDI objects %ld -> %ld, fonts %ld -> %ld, "
                "USER objects %ld -> %ld, private memory %ld kB -> %ld kB (%.2f kB a cycle)\n",
                what, cycles, before.gdi, after.gdi, before.fonts, after.fonts, before.user,
                after.user, before.privateKilobytes, after.privateKilobytes,
                static_cast<double>(after.privateKilobytes - before.privateKilobytes) / cycles);
}

void run(const char* what, int cycles, const std::function<void()>& cycle) {
    for (int index = 0; index < 20; ++index) {
        cycle();
    }
    const Counts before = measure();
    for (int index = 0; index < cycles; ++index) {
        cycle();
    }
    report(what, cycles, before, measure());
}

} // namespace

int main(int argc, char* argv[]) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 300;
    const bool bare = argc > 2 && std::strcmp(argv[2], "--bare") == 0;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);

    if (bare) {
        HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      400, 400, nullptr, nullptr, nullptr, nullptr);
        HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 L"Microsoft Sans Serif");
        run("bare month calendar", cycles, [parent, font] {
            HWND calendar = CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                            380, 290, parent, nullptr, nullptr, nullptr);
            SendMessageW(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            platform::win32::processPendingMessages();
            DestroyWindow(calendar);
            platform::win32::processPendingMessages();
        });
        return 0;
    }

    platform::win32::Win32Toolkit toolkit;
    FakeServices fakes(toolkit, {settings::programDirectory(), settings::directorySeparator});
    FakeClock& clock = fakes.clock;
    clock.set(2026, 12, 15, 12, 0, 0);
    ui::frmHarrwerk window(fakes.services);
    window.Load();
    window.Show();
    run("settings dialog opened and cancelled", cycles, [&window] {
        window.cmdSet().click();
        platform::win32::processPendingMessages(); // the dialog is shown and painted
        window.settingsDialog()->cmdBreak().click();
        platform::win32::processPendingMessages(); // the closed dialog goes
    });
    return 0;
}
