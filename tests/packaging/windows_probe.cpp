// Looks at Windows programs from outside, for the packaging tests under Wine:
//   windows_probe texts TITLE         the texts of the window of this title and of each visible
//                                     control in it, one a line, in UTF-8
//   windows_probe click TITLE TEXT    presses the visible, enabled button of this text there
//   windows_probe version FILE        the version details the file carries, NAME=VALUE a line
//   windows_probe hold FILE           keeps the file open, shared with nobody, until killed,
//                                     as another program may; says "held" once it holds it
// Exits 1 when the window, the button or the details are not there. Trailing spaces of a
// title count for nothing: the uninstaller's ends in one.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

void print(const std::wstring& line) {
    const std::string bytes = utf8(line) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::wstring trimmed(std::wstring text) {
    while (!text.empty() && text.back() == L' ') {
        text.pop_back();
    }
    return text;
}

// Asked of the window itself, which may belong to another program.
std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        return {};
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

struct Search {
    std::wstring title;
    HWND found{nullptr};
};

BOOL CALLBACK matchTitle(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && trimmed(textOf(window)) == search.title) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND windowTitled(const std::wstring& title) {
    Search search{trimmed(title)};
    EnumWindows(&matchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK collect(HWND window, LPARAM data) {
    if (IsWindowVisible(window)) {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    }
    return TRUE;
}

// Every visible control, those of pages inside the window too.
std::vector<HWND> controlsOf(HWND window) {
    std::vector<HWND> controls;
    EnumChildWindows(window, &collect, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

int texts(const std::wstring& title) {
    HWND window = windowTitled(title);
    if (!window) {
        return 1;
    }
    print(textOf(window));
    for (HWND control : controlsOf(window)) {
        const std::wstring text = textOf(control);
        if (!text.empty()) {
            print(text);
        }
    }
    return 0;
}

int click(const std::wstring& title, const std::wstring& label) {
    HWND window = windowTitled(title);
    if (!window) {
        return 1;
    }
    for (HWND control : controlsOf(window)) {
        wchar_t className[16]{};
        GetClassNameW(control, className, 16);
        if (lstrcmpiW(className, L"Button") == 0 && IsWindowEnabled(control) &&
            textOf(control) == label) {
            // As the button tells its dialog when it is clicked.
            PostMessageW(GetParent(control), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                         reinterpret_cast<LPARAM>(control));
            return 0;
        }
    }
    return 1;
}

int version(const std::wstring& file) {
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, block.data())) {
        return 1;
    }
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\", &value, &length) &&
        length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        const auto numbers = [](DWORD high, DWORD low) {
            return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
                   std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
        };
        print(L"FileVersionNumbers=" + numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
        print(L"ProductVersionNumbers=" +
              numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    }
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
        length < 4) {
        return 1;
    }
    const auto* language = static_cast<const WORD*>(value);
    wchar_t table[9]{};
    wsprintfW(table, L"%04X%04X", language[0], language[1]);
    print(std::wstring(L"Translation=") + table);
    for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"FileVersion", L"CompanyName",
                                L"FileDescription", L"LegalCopyright"}) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + name;
        if (VerQueryValueW(block.data(), query.c_str(), &value, &length) && length > 0) {
            print(std::wstring(name) + L"=" + static_cast<const wchar_t*>(value));
        }
    }
    return 0;
}

int hold(const std::wstring& file) {
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        return 1;
    }
    print(L"held");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    // Lines end as on Linux, where the tests read them.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::vector<std::wstring> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == L"texts") {
        return texts(arguments[1]);
    }
    if (arguments.size() == 3 && arguments[0] == L"click") {
        return click(arguments[1], arguments[2]);
    }
    if (arguments.size() == 2 && arguments[0] == L"version") {
        return version(arguments[1]);
    }
    if (arguments.size() == 2 && arguments[0] == L"hold") {
        return hold(arguments[1]);
    }
    std::fputs("usage: windows_probe texts TITLE | click TITLE TEXT | version FILE | hold FILE\n",
               stderr);
    return 2;
}
