// Baseline for the Windows program: the least a Win32 window with one static text and a 100 ms
// timer can be, built with the same toolchain and linked the same way.
//
// Built with BASELINE_CLOCK it is the least a clock can be: it also has a push button of the
// common controls, as the program's windows have, and draws the time again when the second
// changes, in one ExtTextOut.
#include <windows.h>

#ifdef BASELINE_CLOCK
#include <commctrl.h>
#endif

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER: {
        // Reads the clock as the program does on each tick.
        SYSTEMTIME now{};
        GetLocalTime(&now);
#ifdef BASELINE_CLOCK
        static WORD lastSecond = 60;
        if (now.wSecond != lastSecond) {
            lastSecond = now.wSecond;
            wchar_t text[16];
            const int length =
                wsprintfW(text, L"%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
            HDC dc = GetDC(window);
            RECT line{10, 40, 200, 64};
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            ExtTextOutW(dc, 10, 40, ETO_OPAQUE, &line, text, length, nullptr);
            ReleaseDC(window, dc);
        }
#endif
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"Baseline";
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, L"Baseline", L"Baseline",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 340, 350, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"STATIC", L"Baseline", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, window,
                    nullptr, instance, nullptr);
#ifdef BASELINE_CLOCK
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    CreateWindowExW(0, L"BUTTON", L"Fertig", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 270, 100,
                    30, window, nullptr, instance, nullptr);
#endif
    SetTimer(window, 1, 100, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
