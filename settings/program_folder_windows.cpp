#include "settings/program_folder.h"

#include "core/utf16.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace settings {

namespace {

// A function of a library in Windows' own folder. The library stays loaded, as a linked one
// would: what the function hands out may live in it.
template <typename Function> Function* systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) {
        return nullptr;
    }
    // Through the one function pointer type that converts to any other without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

std::optional<std::string> folderOfModulePath(std::u16string_view path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    if (separator == std::u16string_view::npos || separator == 0) {
        return std::nullopt;
    }
    std::u16string_view folder = path.substr(0, separator);
    // "D:" alone would mean the current folder of drive D, not its root.
    if (folder.size() == 2 && folder[1] == u':') {
        folder = path.substr(0, separator + 1);
    }
    return core::toUtf8(folder);
}

std::optional<std::string> programDirectory(std::size_t firstBufferLength) {
    // The function says nothing about the length it needs: a full buffer may hold a path cut
    // short, so grow until it fits (paths reach 32 767 characters).
    std::wstring path(firstBufferLength > 0 ? firstBufferLength : 1, L'\0');
    for (; path.size() <= 65536; path.resize(path.size() * 2)) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < path.size()) {
            return folderOfModulePath(std::u16string(path.begin(), path.begin() + length));
        }
    }
    return std::nullopt;
}

std::optional<std::string> userDirectory() {
    // The shell knows where the folder is. Linked to the program, the shell's libraries and
    // the ones they load would be looked for beside the program first, before the program can
    // forbid that; loaded here, they and theirs come from Windows' own folder alone.
    auto* const knownFolderPath =
        systemFunction<decltype(SHGetKnownFolderPath)>(L"shell32.dll", "SHGetKnownFolderPath");
    auto* const freeTaskMemory =
        systemFunction<decltype(CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
    if (!knownFolderPath || !freeTaskMemory) {
        return std::nullopt;
    }
    PWSTR roaming = nullptr;
    std::optional<std::string> folder;
    if (SUCCEEDED(knownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming))) {
        const std::wstring_view path(roaming);
        folder = core::toUtf8(std::u16string(path.begin(), path.end())) + "\\Harrwerk";
    }
    freeTaskMemory(roaming);
    return folder;
}

std::optional<file_access::Error> makeFolder(const std::string& folder) {
    const std::u16string text = core::toUtf16(folder);
    const std::wstring path(text.begin(), text.end());
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return std::nullopt;
    }
    const file_access::Error error = file_access::system::lastError();
    // A drive ("C:") or a folder that is there already is fine; a file in its place is not.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            return std::nullopt;
        }
        return file_access::Error{file_access::Failure::FileInPlace, 0, folder};
    }
    return file_access::Error{error.failure, error.systemError, folder};
}

} // namespace settings
