#pragma once

// The handful of file operations each system provides, in file_access_posix.cpp or
// file_access_windows.cpp. Each maps one step onto the system's calls and tells what it found;
// none decides what may be followed, opened or replaced: file_access.cpp holds that policy,
// once for every system. Paths are the exact bytes the system gave (UTF-8 on Windows); nothing
// here converts them to text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace settings::file_access {

// Why an operation failed, in terms a user can act on. Each system sorts its error numbers
// into these once, so the German reasons are written once.
enum class Failure {
    NoPermission,
    FolderMissing,
    DiskFull,
    WriteProtectedMedium,
    InUse, // another program holds the file open
    FolderInPlace,
    NotOrdinaryFile, // a device, a pipe or a socket stands where the file belongs
    ReadOnlyFile,
    InputOutput,
    LinkLoop,     // links lead in a circle, or through too many others
    NotSupported, // the file system does not take the operation
    // A link another user put into a sticky folder that others than its owner may write to,
    // such as /tmp or a group's shared folder: it could lead to any file of this user.
    ForeignLink,
    // What root keeps out of, since another user could turn it onto any file of the system:
    RootForeignLink,   // a link another user owns
    RootForeignFile,   // a file another user owns
    RootForeignFolder, // a folder another user owns
    RootSharedFolder,  // a folder that others than root may write to
    FileInPlace,       // a file stands where a folder belongs
    TooLargeInPlace,   // the file can only be written in place, and is too large to put back
    Other,             // systemError tells which, as for every failure below
    NameTaken,         // a new file's name is in use
};

struct Error {
    Error(Failure failure_ = Failure::Other, int systemError_ = 0, std::string where_ = {})
        : failure(failure_), systemError(systemError_), where(std::move(where_)) {}

    Failure failure;
    int systemError; // errno, or GetLastError() on Windows
    // The link or folder the failure concerns, when that is not the file itself.
    std::string where;
};

// A system's error number sorted by its table of the numbers it knows; any other is Other.
template <typename Number, std::size_t size>
Error sortedError(const std::pair<Number, Failure> (&known)[size], Number number) {
    for (const auto& [listed, failure] : known) {
        if (listed == number) {
            return {failure, static_cast<int>(number)};
        }
    }
    return {Failure::Other, static_cast<int>(number)};
}

namespace system {

// Closes a descriptor (POSIX) or handle (Windows), keeping the error of the call before.
void close(std::intptr_t native);

// An open file or folder, closed when it goes. -1 is both an invalid descriptor and
// INVALID_HANDLE_VALUE.
class Handle {
public:
    explicit Handle(std::intptr_t native = -1) : m_native(native) {}
    Handle(Handle&& other) noexcept : m_native(std::exchange(other.m_native, -1)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(m_native, other.m_native);
        return *this;
    }
    ~Handle() {
        if (m_native != -1) {
            close(m_native);
        }
    }
    std::intptr_t get() const { return m_native; }
    explicit operator bool() const { return m_native != -1; }

private:
    std::intptr_t m_native;
};

// Where a file is: its folder and its name in it. POSIX works through the opened folder, so
// that paths of any length work; Windows through the folder's extended path (\\?\).
struct Place {
    Handle folder;
    std::string folderPath;
    std::string name;
};

// Link: a symbolic link, which look() does not follow.
enum class Kind { Missing, File, Folder, Other, Link };

struct Facts {
    Kind kind{Kind::Missing};
    std::uint64_t size{0};
    bool hidden{false};   // hidden or system (Windows): the existence test does not count it
    bool readOnly{false}; // marked so that nobody writes it: the user's "keep this"
    // What the file replacing this one takes over: mode, owner and group on POSIX, the
    // attributes on Windows. The owner is a link's own for a link.
    std::uint32_t permissions{0};
    std::uint32_t owner{0};
    std::uint32_t group{0};
};

// Who may change what a folder holds.
struct FolderFacts {
    std::uint32_t owner{0};
    bool othersMayWrite{false}; // others than its owner: its group, or everyone
    bool sticky{false};         // only a name's owner, or the folder's, may remove or rename it
};

// The user the system checks the file operations for (on POSIX the effective user).
struct User {
    std::uint32_t id{0};
    bool root{false}; // whom no permission stops; never on Windows, which has no such owner
};

// The error of the call that failed last, sorted for the user.
Error lastError();

// The path of the place's file as the user knows it, for messages.
std::string pathOf(const Place& place);

// The place of a path as it stands, without following a link at its end. nullopt: lastError().
std::optional<Place> place(const std::string& path);

// What stands at the place, without following a link there: Link, with the link's owner, for
// a link; Missing when nothing is there. Never opens a device, which may act when it is
// opened. Windows follows its links itself: there the place moves to the file they lead to,
// and Link is never told. nullopt: lastError().
std::optional<Facts> look(Place& place);

// Moves the place to where the link at it leads (which need not exist); false: lastError().
bool follow(Place& place);

// Who may change what the place's folder holds; nullopt: lastError().
std::optional<FolderFacts> folderFacts(const Place& place);

User user();

// Whether this user may write the file at the place, now; false: lastError(). Both this and
// mayCreate() ask for the user the system checks the file operations for (on POSIX the
// effective user and group).
bool mayWrite(const Place& place);

// Whether this user may make a new file in the place's folder, now.
bool mayCreate(const Place& place);

enum class Access { Read, ReadWrite, Write };

// Opens the existing file at the place. On POSIX a link that stands there by now is not
// followed: the open fails with LinkLoop. An empty handle: lastError().
Handle open(const Place& place, Access access);

// Kind, size and owner of what a handle refers to; nullopt: lastError().
std::optional<Facts> facts(const Handle& file);

// Reads at most size bytes from the start of a file just opened and tells how many it read;
// nullopt: lastError().
std::optional<std::size_t> read(const Handle& file, char* buffer, std::size_t size);

// Creates a new file of that name beside the place's file, never through a link and never
// over anything: a hidden one (on Windows by its mark, on POSIX by its dot). private_: it is
// to replace a file whose permissions it takes over later. An empty handle: lastError().
Handle create(const Place& place, const std::string& name, bool private_);

// Cuts the file to nothing, writes the bytes from the start and flushes them to the disk;
// false: lastError(). A write that takes no byte and reports no error fails as an I/O error.
bool put(const Handle& file, std::string_view bytes);

// Writes all bytes through write(data, size, done), which writes from the byte done on and
// returns how many it wrote, or a negative number on an error. A write that takes nothing
// and reports nothing would be tried for ever: it ends the loop, and noBytes() then says why.
template <typename Write, typename NoBytes>
bool writeAll(std::string_view bytes, Write write, NoBytes noBytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const auto count = write(bytes.data() + done, bytes.size() - done, done);
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            noBytes();
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Gives the file the permissions (and on POSIX, for root, the owner) of the one it replaces,
// or those of a new file; Windows drops the hidden mark. false: lastError().
bool takeOver(const Handle& file, const Facts* replaced);

// Renames the closed file called name beside the place's file over it, durably; false:
// lastError(). Refused because another program has the file open, it fails as InUse.
bool rename(const Place& place, const std::string& name);

// Removes the closed file called name beside the place's file.
void remove(const Place& place, const std::string& name);

#ifndef _WIN32
// The target of the symbolic link name in folder (a descriptor, or AT_FDCWD), however long;
// false: lastError().
bool readLink(int folder, const std::string& name, std::string& target);
#endif

} // namespace system
} // namespace settings::file_access
