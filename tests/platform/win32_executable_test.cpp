// harrwerk.exe as it ships: what it imports and loads, and the icon, version block and
// manifest it carries.
#include "platform/win32/win32_units.h"
#include "resource_ids.h"
#include "temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using platform::win32::fromWide;
using platform::win32::toWide;

namespace {

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The libraries in the import table of a 64-bit executable, and the functions it takes from
// them by name.
struct Imports {
    std::vector<std::string> libraries;
    std::set<std::string> functions;
};

Imports importsOf(const std::vector<char>& image) {
    Imports imports;
    std::vector<std::string>& names = imports.libraries;
    if (image.size() < sizeof(IMAGE_DOS_HEADER)) {
        return imports;
    }
    IMAGE_DOS_HEADER dos{};
    std::memcpy(&dos, image.data(), sizeof(dos));
    IMAGE_NT_HEADERS64 nt{};
    std::memcpy(&nt, image.data() + dos.e_lfanew, sizeof(nt));
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        image.data() + dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
        nt.FileHeader.SizeOfOptionalHeader);
    const auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (WORD index = 0; index < nt.FileHeader.NumberOfSections; ++index) {
            const IMAGE_SECTION_HEADER& section = sections[index];
            if (rva >= section.VirtualAddress &&
                rva < section.VirtualAddress + section.SizeOfRawData) {
                return rva - section.VirtualAddress + section.PointerToRawData;
            }
        }
        return 0;
    };
    const DWORD table =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (std::size_t at = offsetOf(table); at != 0; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR entry{};
        std::memcpy(&entry, image.data() + at, sizeof(entry));
        if (entry.Name == 0) {
            break;
        }
        names.emplace_back(image.data() + offsetOf(entry.Name));
        for (std::size_t thunk = offsetOf(entry.OriginalFirstThunk); thunk != 0;
             thunk += sizeof(ULONGLONG)) {
            ULONGLONG value = 0;
            std::memcpy(&value, image.data() + thunk, sizeof(value));
            if (value == 0) {
                break;
            }
            if (!(value & IMAGE_ORDINAL_FLAG64)) {
                // A hint of two bytes, then the name.
                imports.functions.insert(image.data() + offsetOf(static_cast<DWORD>(value)) + 2);
            }
        }
    }
    return imports;
}

class Win32ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExW(toWide(HARRWERK_EXE).c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << HARRWERK_EXE;
    }
    void TearDown() override {
        if (module) {
            FreeLibrary(module);
        }
    }

    std::string resource(LPCWSTR type, LPCWSTR name) const {
        HRSRC found = FindResourceW(module, name, type);
        if (!found) {
            return {};
        }
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return std::string(data, SizeofResource(module, found));
    }

    HMODULE module{nullptr};
};

} // namespace

TEST_F(Win32ExecutableTest, ImportsOnlyTheSystemsOwnLibraries) {
    const std::vector<std::string> imports = importsOf(fileBytes(HARRWERK_EXE)).libraries;
    ASSERT_FALSE(imports.empty());
    wchar_t system[MAX_PATH]{};
    GetSystemDirectoryW(system, MAX_PATH);
    for (const std::string& name : imports) {
        // Each one lies in Windows' own folder, none beside the program.
        const std::wstring path = std::wstring(system) + L"\\" + toWide(name);
        EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << name;
    }
    std::set<std::string> upper;
    for (std::string name : imports) {
        for (char& c : name) {
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        upper.insert(name);
    }
    // Not the shell's: linked, it and the libraries it loads would be searched for beside the
    // program before the program can forbid that. ADVAPI32, one of Windows' known libraries,
    // gives the stack protector its random canary.
    EXPECT_EQ(upper, (std::set<std::string>{"ADVAPI32.DLL", "COMCTL32.DLL", "GDI32.DLL",
                                            "KERNEL32.DLL", "MSVCRT.DLL", "USER32.DLL"}));
}

TEST_F(Win32ExecutableTest, CarriesItsVersionInGerman) {
    const std::string block = resource(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO));
    ASSERT_FALSE(block.empty());
    const auto value = [&block](const wchar_t* name) -> std::string {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040704B0\\") + name;
        std::string copy = block; // VerQueryValue may write into the block
        void* text = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(copy.data(), query.c_str(), &text, &length) || length == 0) {
            return {};
        }
        return fromWide(std::wstring(static_cast<const wchar_t*>(text)).c_str());
    };
    EXPECT_EQ(value(L"ProductName"), "Harrwerk");
    EXPECT_EQ(value(L"ProductVersion"), "1.00");
    EXPECT_EQ(value(L"FileVersion"), "1.00");
    EXPECT_EQ(value(L"OriginalFilename"), "harrwerk.exe");
}

TEST_F(Win32ExecutableTest, ItsManifestAsksForVisualStylesPerMonitorResolutionAndLongPaths) {
    const std::string manifest = resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty());
    for (const char* wanted : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                               ">PerMonitorV2</dpiAwareness>", ">true/pm</dpiAware>",
                               ">true</longPathAware>", "level=\"asInvoker\""}) {
        EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted;
    }
}

TEST_F(Win32ExecutableTest, ItsIconHasTheDesignFirstAndEverySizeWindowsAsksFor) {
    const std::string group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(HARRWERK_ICON));
    ASSERT_GE(group.size(), 6u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(group.data());
    const int count = bytes[4] | (bytes[5] << 8);
    std::vector<int> sizes;
    for (int index = 0; index < count; ++index) {
        // Each entry of a group icon is 14 bytes; a width of 0 stands for 256.
        const int width = bytes[6 + 14 * index];
        sizes.push_back(width == 0 ? 256 : width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{32, 16, 20, 24, 40, 48, 64, 256}));
    EXPECT_EQ(bytes[6 + 2], 16) << "the design's 16 colours";
    HICON icon = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(HARRWERK_ICON), IMAGE_ICON, 48, 48, 0));
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
}

TEST_F(Win32ExecutableTest, LoadsLibrariesOnlyFromTheSystemFolder) {
    // A program that users start from their Downloads folder must not load a library that
    // lies beside it there; it restricts the search before anything else.
    EXPECT_TRUE(importsOf(fileBytes(HARRWERK_EXE)).functions.count("SetDefaultDllDirectories"));
}

namespace {

struct WindowSearch {
    DWORD process;
    std::wstring title;
    HWND found{nullptr};
};

BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[64]{};
    GetWindowTextW(window, title, 64);
    if (process == search.process && IsWindowVisible(window) && search.title == title) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// The process's visible window of this title, waited for as long as a loaded machine may need.
HWND waitForWindow(DWORD process, const std::wstring& title) {
    for (int attempt = 0; attempt < 1200; ++attempt) {
        WindowSearch search{process, title};
        EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
        Sleep(50);
    }
    return nullptr;
}

} // namespace

TEST(Win32Executable, LoadsNoLibraryPlantedBesideIt) {
    // Libraries the program and the system's libraries load, and some that Wine takes from the
    // program's folder when they are looked for there (shcore, which the shell loads, among
    // them), each copied beside a copy of the program as a library that marks its loading.
    const char* const planted[] = {"shcore", "uxtheme", "version", "msimg32",
                                   "imm32",  "dwmapi",  "propsys", "uiautomationcore",
                                   "msctf",  "userenv", "comctl32"};
    TempFolder folder;
    const std::wstring program = toWide(folder.file("harrwerk.exe"));
    ASSERT_TRUE(CopyFileW(toWide(HARRWERK_EXE).c_str(), program.c_str(), TRUE));
    for (const char* name : planted) {
        const std::wstring library = toWide(folder.file(std::string(name) + ".dll"));
        ASSERT_TRUE(CopyFileW(toWide(PLANTED_LIBRARY).c_str(), library.c_str(), TRUE)) << name;
    }

    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               toWide(folder.utf8()).c_str(), &startup, &started));
    // The main window, and the settings dialog with its calendar, as a user opens them.
    HWND main = waitForWindow(started.dwProcessId, L"Frohes Erwarten!");
    EXPECT_NE(main, nullptr);
    if (main) {
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_NE(waitForWindow(started.dwProcessId, L"Einstellungen"), nullptr);
    }
    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, 60'000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);

    for (const char* name : planted) {
        const std::wstring mark = toWide(folder.file(std::string(name) + ".dll.loaded"));
        EXPECT_EQ(GetFileAttributesW(mark.c_str()), INVALID_FILE_ATTRIBUTES) << name;
    }
}
