// The Windows primitives of the file operations, on the wide-character API itself: paths are
// UTF-8 inside the program and UTF-16 here, always in the extended form (\\?\) so that paths
// longer than 260 characters work.
#include "settings/file_access_system.h"

#include "core/utf16.h"

#include <windows.h>

namespace settings::file_access::system {

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows itself allows no longer path, in characters.
constexpr std::size_t longestPath = 32768;

HANDLE native(const Handle& handle) {
    return reinterpret_cast<HANDLE>(handle.get());
}

Handle adopt(HANDLE handle) {
    return Handle(reinterpret_cast<std::intptr_t>(handle));
}

// A path's bytes in UTF-16. Bytes that are no such text have no name on Windows; taking them
// as replacement characters could name another file, so there is then no path at all.
std::optional<std::wstring> widen(std::string_view text) {
    const std::u16string wide = core::toUtf16(text);
    if (core::toUtf8(wide) != text) {
        return std::nullopt;
    }
    return std::wstring(wide.begin(), wide.end());
}

// A file's full path; the place's parts came from valid text.
std::wstring fullPath(const Place& place, std::string_view name) {
    return *widen(place.folderPath + "\\" + std::string(name));
}

// The place of a full extended path.
Place split(std::wstring_view full) {
    const auto narrow = [](std::wstring_view text) {
        return core::toUtf8(std::u16string(text.begin(), text.end()));
    };
    const std::size_t separator = full.find_last_of(L"\\/");
    return Place{Handle(), narrow(full.substr(0, separator)), narrow(full.substr(separator + 1))};
}

// The final path of an open file or folder: links resolved, in extended form.
std::optional<std::wstring> finalPath(HANDLE handle) {
    std::wstring path(longestPath, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0 || length >= path.size()) {
        return std::nullopt;
    }
    path.resize(length);
    return path;
}

} // namespace

void close(std::intptr_t handle) {
    const DWORD saved = GetLastError();
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    SetLastError(saved);
}

Error lastError() {
    // 1295 is ERROR_DISK_QUOTA_EXCEEDED, which not every set of headers declares.
    static constexpr std::pair<DWORD, Failure> failures[] = {
        {ERROR_ACCESS_DENIED, Failure::NoPermission},
        {ERROR_PRIVILEGE_NOT_HELD, Failure::NoPermission},
        {ERROR_FILE_NOT_FOUND, Failure::FolderMissing},
        {ERROR_PATH_NOT_FOUND, Failure::FolderMissing},
        {ERROR_INVALID_DRIVE, Failure::FolderMissing},
        {ERROR_BAD_NETPATH, Failure::FolderMissing},
        {ERROR_BAD_NET_NAME, Failure::FolderMissing},
        {ERROR_DIRECTORY, Failure::FolderMissing},
        {ERROR_NO_UNICODE_TRANSLATION, Failure::FolderMissing},
        {ERROR_DISK_FULL, Failure::DiskFull},
        {ERROR_HANDLE_DISK_FULL, Failure::DiskFull},
        {1295, Failure::DiskFull},
        {ERROR_WRITE_PROTECT, Failure::WriteProtectedMedium},
        {ERROR_SHARING_VIOLATION, Failure::InUse},
        {ERROR_LOCK_VIOLATION, Failure::InUse},
        {ERROR_USER_MAPPED_FILE, Failure::InUse},
        {ERROR_CRC, Failure::InputOutput},
        {ERROR_WRITE_FAULT, Failure::InputOutput},
        {ERROR_IO_DEVICE, Failure::InputOutput},
        {ERROR_NOT_READY, Failure::InputOutput},
        {ERROR_INVALID_PARAMETER, Failure::NotSupported},
        {ERROR_INVALID_FUNCTION, Failure::NotSupported},
        {ERROR_NOT_SUPPORTED, Failure::NotSupported},
        {ERROR_CANT_RESOLVE_FILENAME, Failure::LinkLoop},
        {ERROR_FILE_EXISTS, Failure::NameTaken},
        {ERROR_ALREADY_EXISTS, Failure::NameTaken},
    };
    return sortedError(failures, GetLastError());
}

std::string pathOf(const Place& place) {
    return place.folderPath + "\\" + place.name;
}

std::optional<Place> place(const std::string& path) {
    const auto wide = widen(path);
    if (!wide || wide->empty()) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return std::nullopt;
    }
    if (wide->starts_with(L"\\\\?\\")) {
        return split(*wide);
    }
    // The full path names a device (\\.\) where a file name is one, such as CON or NUL.
    std::wstring full(longestPath, L'\0');
    const DWORD length =
        GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) {
        return std::nullopt;
    }
    full.resize(length);
    // A device path stays as it is, for look() to tell.
    if (!full.starts_with(L"\\\\.\\")) {
        full = full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
    }
    return split(full);
}

std::optional<Facts> look(Place& place) {
    // A device is not opened: that could already make it act.
    if ((place.folderPath + "\\").starts_with("\\\\.\\")) {
        return Facts{Kind::Other};
    }
    // Opened for its attributes alone, what stands there tells its kind without being read or
    // written (a Linux pipe under Wine too), and shows the file a link leads to.
    const Handle file =
        adopt(CreateFileW(fullPath(place, place.name).c_str(), FILE_READ_ATTRIBUTES, shareAll,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? std::optional<Facts>(Facts{})
                                                      : std::nullopt;
    }
    const auto opened = facts(file);
    // The file a link leads to is replaced in its own folder. Windows marks its links as
    // reparse points, Wine shows a Linux link as the file it leads to: the final path of the
    // open file tells in both cases. Where a volume has no such path, the path stands as given.
    if (opened && opened->kind != Kind::Other) {
        if (const auto real = finalPath(native(file))) {
            place = split(*real);
        }
    }
    return opened;
}

bool follow(Place&) {
    // look() has followed every link already: Windows resolves them as it opens a file.
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

std::optional<FolderFacts> folderFacts(const Place&) {
    // Access lists decide who may change a folder; no owner stands above them as on POSIX,
    // and no user is root, so the policy never asks.
    return FolderFacts{};
}

User user() {
    return {};
}

bool mayWrite(const Place& place) {
    // Opened as a writer would, without changing it: this also finds out whether another
    // program holds the file open without letting others write it.
    return static_cast<bool>(adopt(CreateFileW(fullPath(place, place.name).c_str(), GENERIC_WRITE,
                                               shareAll, nullptr, OPEN_EXISTING, 0, nullptr)));
}

bool mayCreate(const Place& place) {
    // Only making a file tells: access lists, a read-only medium or a share's rights decide,
    // and a folder's read-only mark does not. Deleted on close, it never stays behind.
    const Handle probe(adopt(CreateFileW(
        fullPath(place, ".harrwerk-probe.tmp").c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr)));
    // Another start probing at the same moment shows that files can be made here.
    return probe || GetLastError() == ERROR_FILE_EXISTS;
}

Handle open(const Place& place, Access access) {
    const DWORD rights[] = {GENERIC_READ, GENERIC_READ | GENERIC_WRITE, GENERIC_WRITE};
    const bool reading = access == Access::Read;
    return adopt(CreateFileW(fullPath(place, place.name).c_str(), rights[static_cast<int>(access)],
                             reading ? shareAll : FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             reading ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_WRITE_THROUGH, nullptr));
}

std::optional<Facts> facts(const Handle& file) {
    if (GetFileType(native(file)) != FILE_TYPE_DISK) {
        return Facts{Kind::Other};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(native(file), &info)) {
        return std::nullopt;
    }
    const DWORD attributes = info.dwFileAttributes;
    Facts facts;
    facts.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
    facts.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    facts.hidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    facts.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    facts.permissions = attributes;
    return facts;
}

std::optional<std::size_t> read(const Handle& file, char* buffer, std::size_t size) {
    std::size_t filled = 0;
    for (DWORD count = 1; filled < size && count > 0; filled += count) {
        if (!ReadFile(native(file), buffer + filled, static_cast<DWORD>(size - filled), &count,
                      nullptr)) {
            return std::nullopt;
        }
    }
    return filled;
}

Handle create(const Place& place, const std::string& name, bool) {
    return adopt(CreateFileW(fullPath(place, name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH,
                             nullptr));
}

bool put(const Handle& file, std::string_view bytes) {
    const LARGE_INTEGER start{};
    if (!SetFilePointerEx(native(file), start, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(native(file))) {
        return false;
    }
    const auto write = [&file](const char* data, std::size_t size, std::size_t) {
        DWORD count = 0;
        return WriteFile(native(file), data, static_cast<DWORD>(size), &count, nullptr)
                   ? static_cast<long long>(count)
                   : -1;
    };
    return writeAll(bytes, write, [] { SetLastError(ERROR_WRITE_FAULT); }) &&
           FlushFileBuffers(native(file)) != 0;
}

bool takeOver(const Handle& file, const Facts* replaced) {
    // The file takes the attributes of the one it replaces (a new one those of a new file).
    // Hidden and system files are not read at start-up, so the saved target would be lost at
    // the next start: those two marks go, and with them the temporary file's hidden mark.
    constexpr DWORD notKept =
        FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // The times stay zero, which leaves them to the file system.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = replaced ? (replaced->permissions & ~notKept) : FILE_ATTRIBUTE_ARCHIVE;
    if (basic.FileAttributes == 0) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    return SetFileInformationByHandle(native(file), FileBasicInfo, &basic, sizeof basic) != 0;
}

bool rename(const Place& place, const std::string& name) {
    const std::wstring target = fullPath(place, place.name);
    if (MoveFileExW(fullPath(place, name).c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    // Windows replaces no file that another program has open, even one that lets others
    // delete it, and then says only "access denied". Opened by nobody else, the file could be
    // opened alone; where it cannot, another program has it.
    if (GetLastError() == ERROR_ACCESS_DENIED) {
        const Handle alone =
            adopt(CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        const bool held = !alone && GetLastError() == ERROR_SHARING_VIOLATION;
        SetLastError(held ? ERROR_SHARING_VIOLATION : ERROR_ACCESS_DENIED);
    }
    return false;
}

void remove(const Place& place, const std::string& name) {
    DeleteFileW(fullPath(place, name).c_str());
}

} // namespace settings::file_access::system
