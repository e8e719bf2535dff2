// The Windows half of the file operations, on the wide-character API itself: paths are UTF-8
// inside the program and UTF-16 here, always in the extended form (\\?\) so that paths longer
// than 260 characters work.
#include "settings/file_access.h"

#include "core/utf16.h"

#include <windows.h>

#include <utility>

namespace settings::file_access {

namespace {

// A temporary file is only removed when it is no larger than a settings file can be.
constexpr DWORD largestTemporary = 4096;

// A temporary file of the writer holds only these characters; anything else belongs to
// somebody else.
constexpr std::string_view writerCharacters = "#0123456789-: \r\n";

// ERROR_DISK_QUOTA_EXCEEDED, which not every set of headers declares.
constexpr DWORD diskQuotaExceeded = 1295;

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(Handle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != INVALID_HANDLE_VALUE; }
    void reset() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            // Keep the error number of the call that failed before this.
            const DWORD saved = GetLastError();
            CloseHandle(m_handle);
            SetLastError(saved);
            m_handle = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE m_handle{INVALID_HANDLE_VALUE};
};

class Search {
public:
    explicit Search(HANDLE handle) : m_handle(handle) {}
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    ~Search() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            FindClose(m_handle);
        }
    }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

Error errorFrom(DWORD number) {
    const int system = static_cast<int>(number);
    switch (number) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return {Failure::NoPermission, system};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
    case ERROR_NO_UNICODE_TRANSLATION:
        return {Failure::FolderMissing, system};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case diskQuotaExceeded:
        return {Failure::DiskFull, system};
    case ERROR_WRITE_PROTECT:
        return {Failure::WriteProtectedMedium, system};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return {Failure::InUse, system};
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_NOT_READY:
        return {Failure::InputOutput, system};
    default:
        return {Failure::Other, system};
    }
}

Error lastError() {
    return errorFrom(GetLastError());
}

WriteResult refused(Error error) {
    return {WriteStatus::Refused, error};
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

std::string narrow(std::wstring_view text) {
    return core::toUtf8(std::u16string(text.begin(), text.end()));
}

// The names Windows keeps for devices in every folder, with or without an extension.
bool isDeviceName(std::wstring_view name) {
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L':')) {
        name.remove_suffix(1);
    }
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
    const auto is = [&](std::wstring_view device) {
        if (name.size() != device.size()) {
            return false;
        }
        for (std::size_t at = 0; at < name.size(); ++at) {
            if (upper(name[at]) != device[at]) {
                return false;
            }
        }
        return true;
    };
    if (is(L"CON") || is(L"PRN") || is(L"AUX") || is(L"NUL") || is(L"CONIN$") || is(L"CONOUT$")) {
        return true;
    }
    if (name.size() == 4 &&
        (is(std::wstring(L"COM") + name[3]) || is(std::wstring(L"LPT") + name[3]))) {
        const wchar_t digit = name[3];
        return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
               digit == L'\u00B3';
    }
    return false;
}

struct WidePath {
    std::wstring full;   // \\?\C:\folder\name or \\?\UNC\server\share\folder\name
    std::wstring folder; // the same without "\name"
    std::wstring name;
};

// The path in extended form, split into folder and name; an error when it names a device.
std::optional<WidePath> extendedPath(const std::string& path, Error& error) {
    const auto wide = widen(path);
    if (!wide || wide->empty()) {
        error = errorFrom(ERROR_NO_UNICODE_TRANSLATION);
        return std::nullopt;
    }
    std::wstring full;
    if (wide->rfind(L"\\\\?\\", 0) == 0) {
        full = *wide;
    } else {
        std::wstring buffer(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetFullPathNameW(wide->c_str(), static_cast<DWORD>(buffer.size()),
                                                  buffer.data(), nullptr);
            if (length == 0) {
                error = lastError();
                return std::nullopt;
            }
            if (length < buffer.size()) {
                buffer.resize(length);
                break;
            }
            buffer.resize(length + 1);
        }
        if (buffer.rfind(L"\\\\.\\", 0) == 0) {
            error = {Failure::NotOrdinaryFile, 0};
            return std::nullopt;
        }
        full = buffer.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + buffer.substr(2)
                                             : L"\\\\?\\" + buffer;
    }
    const std::size_t separator = full.find_last_of(L"\\/");
    WidePath result{full, full.substr(0, separator), full.substr(separator + 1)};
    if (isDeviceName(result.name)) {
        error = {Failure::NotOrdinaryFile, 0};
        return std::nullopt;
    }
    return result;
}

bool readUpTo(HANDLE file, DWORD limit, std::string& content) {
    content.assign(limit, '\0');
    DWORD filled = 0;
    while (filled < limit) {
        DWORD count = 0;
        if (!ReadFile(file, content.data() + filled, limit - filled, &count, nullptr)) {
            content.clear();
            return false;
        }
        if (count == 0) {
            break;
        }
        filled += count;
    }
    content.resize(filled);
    return true;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr)) {
            return false;
        }
        bytes.remove_prefix(count);
    }
    return true;
}

bool rewind(HANDLE file) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != 0;
}

std::uint64_t uniqueNumber() {
    static std::uint64_t counter = 0;
    LARGE_INTEGER ticks{};
    QueryPerformanceCounter(&ticks);
    // Different between processes and between saves; a name that is taken all the same is
    // simply tried again.
    return (static_cast<std::uint64_t>(GetCurrentProcessId()) << 24) ^
           static_cast<std::uint64_t>(ticks.QuadPart) ^ (++counter << 40);
}

// Removes the file if it is provably a temporary file that a killed save left behind: named
// as one, an ordinary file no larger than a settings file, holding nothing but what the writer
// writes, and not open in a save that is still writing it. A save keeps its temporary file
// open without sharing, so opening it here without sharing fails while it writes; the file is
// then deleted through this handle, so nothing can slip in between.
void removeIfAbandoned(const std::wstring& path) {
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        info.nFileSizeHigh != 0 || info.nFileSizeLow > largestTemporary) {
        return;
    }
    std::string content;
    if (!readUpTo(file.get(), largestTemporary + 1, content) || content.size() > largestTemporary ||
        content.find_first_not_of(writerCharacters) != std::string::npos) {
        return;
    }
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose);
}

void removeAbandonedTemporaries(const WidePath& target, const std::string& name) {
    // Only names that begin like a temporary file's are looked at; isTemporaryName decides.
    const std::wstring pattern = target.folder + L"\\." + target.name + L"~*";
    WIN32_FIND_DATAW found{};
    const Search search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0));
    if (search.get() == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (isTemporaryName(narrow(found.cFileName), name)) {
            removeIfAbandoned(target.folder + L"\\" + found.cFileName);
        }
    } while (FindNextFileW(search.get(), &found));
}

// No temporary file can be made in the folder, but the file itself may be written, as the
// program always could. This is the one way of saving that is not atomic: between cutting the
// file and writing it a crash leaves it short. It is kept because refusing would take away a
// save that has always worked, and a settings file is a few bytes written in one call. If the
// write fails, the old bytes are put back.
WriteResult writeInPlace(const std::wstring& path, const std::string& bytes) {
    bool canRestore = true;
    Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!file && GetLastError() == ERROR_ACCESS_DENIED) {
        canRestore = false;
        file = Handle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr));
    }
    if (!file) {
        return refused(lastError());
    }
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return refused({Failure::NotOrdinaryFile, 0});
    }
    std::string old;
    if (canRestore) {
        // A file too large to be a settings file is no file to cut short.
        if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > largestTemporary) {
            return refused(errorFrom(ERROR_ACCESS_DENIED));
        }
        if (!readUpTo(file.get(), largestTemporary, old)) {
            return refused(lastError());
        }
    }
    const auto put = [&file](std::string_view content) {
        return rewind(file.get()) && SetEndOfFile(file.get()) && writeAll(file.get(), content) &&
               FlushFileBuffers(file.get());
    };
    if (put(bytes)) {
        return {WriteStatus::Written, {}};
    }
    const Error error = lastError();
    if (canRestore && put(old)) {
        return refused(error);
    }
    return {WriteStatus::Damaged, error};
}

// Gives the open file the full path as its new name, replacing what stands there. Renaming
// through the handle keeps the file closed to everybody else until it has its final name.
bool renameOpenFile(HANDLE file, const std::wstring& target) {
    const std::size_t bytes = sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t);
    std::string buffer(bytes, '\0');
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    target.copy(rename->FileName, target.size());
    return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(bytes)) != 0;
}

} // namespace

ReadResult readBounded(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    const auto failed = [&result](Error error) {
        result.status = ReadStatus::Failed;
        result.error = error;
        return result;
    };
    const auto absentOrFailed = [&](Error error) {
        if (error.failure == Failure::FolderMissing) {
            result.status = ReadStatus::Absent;
            return result;
        }
        return failed(error);
    };

    Error error;
    const auto wide = extendedPath(path, error);
    if (!wide) {
        return absentOrFailed(error);
    }
    // As a directory search for ordinary files would: hidden and system files are not found.
    const DWORD attributes = GetFileAttributesW(wide->full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return absentOrFailed(lastError());
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return failed({Failure::FolderInPlace, 0});
    }
    if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
        result.status = ReadStatus::Absent;
        return result;
    }
    const Handle file(CreateFileW(wide->full.c_str(), GENERIC_READ, shareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return absentOrFailed(lastError());
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return failed({Failure::NotOrdinaryFile, 0});
    }
    if (!GetFileInformationByHandle(file.get(), &info)) {
        return failed(lastError());
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return failed({Failure::FolderInPlace, 0});
    }
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The file may have grown since the look; one byte more than allowed tells.
    if (!readUpTo(file.get(), static_cast<DWORD>(maxBytes + 1), result.content)) {
        return failed(lastError());
    }
    result.status = result.content.size() > maxBytes ? ReadStatus::TooLarge : ReadStatus::Ok;
    if (result.status == ReadStatus::TooLarge) {
        result.content.clear();
    }
    return result;
}

WriteResult replaceFile(const std::string& path, const std::string& bytes) {
    Error error;
    auto target = extendedPath(path, error);
    if (!target) {
        return refused(error);
    }

    DWORD attributes = GetFileAttributesW(target->full.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) {
        return refused(lastError());
    }
    if (exists) {
        // Open what stands there as a writer would, without changing it: this follows links to
        // the real file, tells a device or a folder from a file, and finds out whether another
        // program holds the file open without letting others replace it.
        const Handle existing(CreateFileW(target->full.c_str(), GENERIC_WRITE | DELETE, shareAll,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                          nullptr));
        if (!existing) {
            const DWORD number = GetLastError();
            if (number == ERROR_ACCESS_DENIED && (attributes & FILE_ATTRIBUTE_READONLY) &&
                !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                return refused({Failure::ReadOnlyFile, static_cast<int>(number)});
            }
            if (number == ERROR_ACCESS_DENIED && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                return refused({Failure::FolderInPlace, static_cast<int>(number)});
            }
            return refused(errorFrom(number));
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileType(existing.get()) != FILE_TYPE_DISK) {
            return refused({Failure::NotOrdinaryFile, 0});
        }
        if (!GetFileInformationByHandle(existing.get(), &info)) {
            return refused(lastError());
        }
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            return refused({Failure::FolderInPlace, 0});
        }
        // A read-only file is the user saying "keep this".
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
            return refused({Failure::ReadOnlyFile, static_cast<int>(ERROR_ACCESS_DENIED)});
        }
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link: replace the file it leads to, in its own folder.
            std::wstring real(MAX_PATH, L'\0');
            for (;;) {
                const DWORD length = GetFinalPathNameByHandleW(existing.get(), real.data(),
                                                               static_cast<DWORD>(real.size()), 0);
                if (length == 0) {
                    return refused(lastError());
                }
                if (length < real.size()) {
                    real.resize(length);
                    break;
                }
                real.resize(length + 1);
            }
            const std::size_t separator = real.find_last_of(L'\\');
            target = WidePath{real, real.substr(0, separator), real.substr(separator + 1)};
        }
        attributes = info.dwFileAttributes;
    }

    const std::string name = narrow(target->name);
    removeAbandonedTemporaries(*target, name);

    std::wstring temporary;
    Handle file;
    DWORD createError = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = target->folder + L"\\" + *widen(temporaryName(name, uniqueNumber()));
        // Opened without sharing: that is what tells a later save that it is still being
        // written. The handle goes with the process, so one left by a killed save can be
        // recognised.
        file = Handle(CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                  nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH, nullptr));
        if (!file) {
            createError = GetLastError();
            if (createError != ERROR_FILE_EXISTS && createError != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    }
    if (!file) {
        if (exists && createError == ERROR_ACCESS_DENIED) {
            return writeInPlace(target->full, bytes);
        }
        return refused(errorFrom(createError));
    }

    const auto discard = [&file](Error failure) {
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose);
        return refused(failure);
    };
    if (!writeAll(file.get(), bytes) || !FlushFileBuffers(file.get())) {
        return discard(lastError());
    }
    // The file takes the attributes of the one it replaces (a new one those of a new file),
    // so that it is not marked as temporary once it has its name. Hidden and system files are
    // not read at start-up, so the saved target would be lost at the next start: those two
    // marks go.
    constexpr DWORD notKept =
        FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic)) {
        basic.FileAttributes = exists ? (attributes & ~notKept) : FILE_ATTRIBUTE_ARCHIVE;
        if (basic.FileAttributes == 0) {
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        }
        SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
    }
    if (!renameOpenFile(file.get(), target->full)) {
        const DWORD number = GetLastError();
        // The file's permissions were looked at above; replacing it is then denied when
        // another program has opened it since.
        if (exists && number == ERROR_ACCESS_DENIED) {
            return discard({Failure::InUse, static_cast<int>(number)});
        }
        return discard(errorFrom(number));
    }
    // Make the new name durable as well; the bytes already are.
    FlushFileBuffers(file.get());
    return {WriteStatus::Written, {}};
}

} // namespace settings::file_access
