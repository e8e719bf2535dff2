// The POSIX half of the file operations. Every call works relative to a descriptor of the
// file's folder, so that a path of any length works and a link is followed into the folder it
// leads to.
#include "settings/file_access.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#if __has_include(<sys/random.h>)
#include <sys/random.h>
#endif

namespace settings::file_access {

namespace {

#ifdef O_PATH
// A folder opened only to work in it needs no permission to read its list of names.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The system refuses a path longer than PATH_MAX (4096 bytes on Linux) in one call; a longer
// folder path is opened in pieces of at most this length.
constexpr std::size_t longestPiece = 2048;

// Links followed in a row before the save gives up, as the system itself does.
constexpr int mostLinks = 40;

// A temporary file is only removed when it is no larger than a settings file can be.
constexpr off_t largestTemporary = 4096;

// A temporary file of the writer holds only these characters; anything else belongs to
// somebody else.
constexpr std::string_view writerCharacters = "#0123456789-: \r\n";

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset() {
        if (m_fd >= 0) {
            // Keep the error number of the call that failed before this.
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
            m_fd = -1;
        }
    }

private:
    int m_fd{-1};
};

class Directory {
public:
    explicit Directory(DIR* directory) : m_directory(directory) {}
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() {
        if (m_directory) {
            ::closedir(m_directory);
        }
    }
    DIR* get() const { return m_directory; }

private:
    DIR* m_directory;
};

Error errorFrom(int number) {
    switch (number) {
    case EACCES:
    case EPERM:
        return {Failure::NoPermission, number};
    case ENOENT:
    case ENOTDIR:
        return {Failure::FolderMissing, number};
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return {Failure::DiskFull, number};
    case EROFS:
        return {Failure::WriteProtectedMedium, number};
    case ETXTBSY:
    case EBUSY:
        return {Failure::InUse, number};
    case EISDIR:
        return {Failure::FolderInPlace, number};
    case EIO:
        return {Failure::InputOutput, number};
    default:
        return {Failure::Other, number};
    }
}

WriteResult refused(Error error) {
    return {WriteStatus::Refused, error};
}

WriteResult refused(int number) {
    return refused(errorFrom(number));
}

struct SplitPath {
    std::string folder;
    std::string name;
};

SplitPath split(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {".", std::string(path)};
    }
    if (slash == 0) {
        return {"/", std::string(path.substr(1))};
    }
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

// Opens a folder given relative to base (or absolute), however long its path is. On failure
// the descriptor is empty and errno tells why.
FileDescriptor openFolder(int base, std::string_view path) {
    if (path.empty()) {
        path = ".";
    }
    if (path.size() < longestPiece) {
        return FileDescriptor(::openat(base, std::string(path).c_str(), folderFlags));
    }
    FileDescriptor current(::openat(base, path.front() == '/' ? "/" : ".", folderFlags));
    while (current) {
        while (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
        }
        if (path.empty()) {
            break;
        }
        std::size_t cut = path.size();
        if (cut >= longestPiece) {
            cut = path.rfind('/', longestPiece - 1);
            if (cut == std::string_view::npos) {
                // One name longer than any the system allows: let it say so.
                cut = path.find('/');
                cut = cut == std::string_view::npos ? path.size() : cut;
            }
        }
        current = FileDescriptor(
            ::openat(current.get(), std::string(path.substr(0, cut)).c_str(), folderFlags));
        path.remove_prefix(cut);
    }
    return current;
}

bool readLink(int folder, const std::string& name, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return false;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            target = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool writeAll(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t count = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
        offset += count;
    }
    return true;
}

// Reads at most limit bytes from the start; false when reading failed.
bool readUpTo(int fd, std::size_t limit, std::string& content) {
    content.assign(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        const ssize_t count =
            ::pread(fd, content.data() + filled, limit - filled, static_cast<off_t>(filled));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            content.clear();
            return false;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    content.resize(filled);
    return true;
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

std::uint64_t uniqueNumber() {
    static std::uint64_t counter = 0;
    std::uint64_t random = 0;
#if __has_include(<sys/random.h>)
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random) {
        random = 0;
    }
#endif
    // Without randomness the process number and a counter still differ between saves; a name
    // that is taken all the same is simply tried again.
    return random ^ (static_cast<std::uint64_t>(::getpid()) << 24) ^ ++counter;
}

// Removes the file if it is provably a temporary file that a killed save left behind: named
// as one, an ordinary file of this user no larger than a settings file, holding nothing but
// what the writer writes, and not locked by a save that is still writing it. The lock is held
// until the name is gone, so a save that starts meanwhile cannot take the file for its own.
void removeIfAbandoned(int folder, const char* name) {
    const FileDescriptor file(
        ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > largestTemporary || info.st_uid != ::geteuid()) {
        return;
    }
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    std::string content;
    if (!readUpTo(file.get(), largestTemporary + 1, content) ||
        content.size() > static_cast<std::size_t>(largestTemporary) ||
        content.find_first_not_of(writerCharacters) != std::string::npos) {
        return;
    }
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, info)) {
        ::unlinkat(folder, name, 0);
    }
}

void removeAbandonedTemporaries(int folder, const std::string& target) {
    // A folder whose names cannot be listed keeps whatever is in it.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    const Directory directory(::fdopendir(listing));
    if (!directory.get()) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        if (isTemporaryName(entry->d_name, target)) {
            removeIfAbandoned(folder, entry->d_name);
        }
    }
}

// Makes the rename durable; a folder that cannot be opened for this is left to the system.
void syncFolder(int folder) {
    const FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing) {
        ::fsync(listing.get());
    }
}

// No temporary file can be made in the folder, but the file itself may be written, as the
// program always could. This is the one way of saving that is not atomic: between cutting the
// file and writing it a crash leaves it short. It is kept because refusing would take away a
// save that has always worked, and a settings file is a few bytes written in one call. If the
// write fails, the old bytes are put back.
WriteResult writeInPlace(int folder, const std::string& name, const std::string& bytes) {
    constexpr int flags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    bool canRestore = true;
    FileDescriptor file(::openat(folder, name.c_str(), O_RDWR | flags));
    if (!file && errno == EACCES) {
        canRestore = false;
        file = FileDescriptor(::openat(folder, name.c_str(), O_WRONLY | flags));
    }
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0) {
        return refused(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return refused(Error{Failure::NotOrdinaryFile, 0});
    }
    std::string old;
    if (canRestore) {
        // A file too large to be a settings file is no file to cut short.
        if (info.st_size > largestTemporary) {
            return refused(EACCES);
        }
        if (!readUpTo(file.get(), largestTemporary, old)) {
            return refused(errno);
        }
    }
    if (::ftruncate(file.get(), 0) == 0 && writeAll(file.get(), bytes) &&
        ::fsync(file.get()) == 0) {
        return {WriteStatus::Written, {}};
    }
    const Error error = errorFrom(errno);
    if (canRestore && ::ftruncate(file.get(), 0) == 0 && writeAll(file.get(), old) &&
        ::fsync(file.get()) == 0) {
        return refused(error);
    }
    return {WriteStatus::Damaged, error};
}

} // namespace

ReadResult readBounded(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    const auto failed = [&result](Error error) {
        result.status = ReadStatus::Failed;
        result.error = error;
        return result;
    };
    const auto absentOrFailed = [&](int number) {
        if (number == ENOENT || number == ENOTDIR) {
            result.status = ReadStatus::Absent;
            return result;
        }
        return failed(errorFrom(number));
    };

    const SplitPath parts = split(path);
    const FileDescriptor folder = openFolder(AT_FDCWD, parts.folder);
    if (!folder) {
        return absentOrFailed(errno);
    }
    // Look before opening: opening a device can do something on its own.
    struct stat info {};
    if (::fstatat(folder.get(), parts.name.c_str(), &info, 0) != 0) {
        return absentOrFailed(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return failed({Failure::FolderInPlace, EISDIR});
    }
    if (!S_ISREG(info.st_mode)) {
        return failed({Failure::NotOrdinaryFile, 0});
    }
    // O_NONBLOCK keeps a pipe that replaced the file since the look from blocking the program.
    const FileDescriptor file(
        ::openat(folder.get(), parts.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file) {
        return absentOrFailed(errno);
    }
    if (::fstat(file.get(), &info) != 0) {
        return failed(errorFrom(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return failed({Failure::NotOrdinaryFile, 0});
    }
    if (info.st_size > static_cast<off_t>(maxBytes)) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The file may have grown since the look; one byte more than allowed tells.
    if (!readUpTo(file.get(), maxBytes + 1, result.content)) {
        return failed(errorFrom(errno));
    }
    result.status = result.content.size() > maxBytes ? ReadStatus::TooLarge : ReadStatus::Ok;
    if (result.status == ReadStatus::TooLarge) {
        result.content.clear();
    }
    return result;
}

WriteResult replaceFile(const std::string& path, const std::string& bytes) {
    const SplitPath parts = split(path);
    FileDescriptor folder = openFolder(AT_FDCWD, parts.folder);
    if (!folder) {
        return refused(errno);
    }

    // Follow links to the file they lead to: replacing the link itself would leave that file
    // stale. Each link's target is taken relative to the folder the link is in.
    std::string name = parts.name;
    struct stat info {};
    bool exists = false;
    for (int links = 0;; ++links) {
        if (name.empty() || name == "." || name == "..") {
            return refused(Error{Failure::FolderInPlace, EISDIR});
        }
        if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                return refused(errno);
            }
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            break;
        }
        std::string target;
        if (links == mostLinks) {
            return refused(ELOOP);
        }
        if (!readLink(folder.get(), name, target)) {
            return refused(errno);
        }
        const SplitPath next = split(target);
        folder = openFolder(folder.get(), next.folder);
        if (!folder) {
            return refused(errno);
        }
        name = next.name;
    }

    if (exists) {
        if (S_ISDIR(info.st_mode)) {
            return refused(Error{Failure::FolderInPlace, EISDIR});
        }
        if (!S_ISREG(info.st_mode)) {
            return refused(Error{Failure::NotOrdinaryFile, 0});
        }
        // A file that nobody may write is kept as it is, even by root: replacing it would only
        // need the folder's permission, and it would overrule the user's "keep this".
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return refused(Error{Failure::ReadOnlyFile, EACCES});
        }
        if (::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
            return refused(errno);
        }
    }

    removeAbandonedTemporaries(folder.get(), name);

    std::string temporary;
    FileDescriptor file;
    int createError = EEXIST;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = temporaryName(name, uniqueNumber());
        // A new file gets the usual permissions (the umask and any default rights of the
        // folder apply); a replaced file's permissions are copied below.
        file = FileDescriptor(::openat(folder.get(), temporary.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       exists ? 0600 : 0666));
        if (!file) {
            createError = errno;
            if (createError != EEXIST) {
                break;
            }
            continue;
        }
        // The lock tells a later save that this file is still being written; it goes with the
        // process, so a file left by a save that was killed can be recognised. A save that
        // cleaned up in between may have taken the fresh file for abandoned: then start anew.
        struct stat created {};
        struct stat named {};
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.get(), &created) != 0 ||
            ::fstatat(folder.get(), temporary.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(created, named)) {
            file.reset();
        }
    }
    if (!file) {
        if (exists && (createError == EACCES || createError == EPERM)) {
            return writeInPlace(folder.get(), name, bytes);
        }
        return refused(createError);
    }

    const auto discard = [&](int number) {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return refused(number);
    };
    if (exists) {
        // Keep the owner (when root saves a user's file) and the permissions of the file being
        // replaced. The owner goes first: changing it clears set-user-ID bits.
        if (::geteuid() == 0) {
            (void)::fchown(file.get(), info.st_uid, info.st_gid);
        }
        (void)::fchmod(file.get(), info.st_mode & 07777);
    }
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
        return discard(errno);
    }
    // Renamed while still locked: once the name is gone no other save can mistake the file.
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
        return discard(errno);
    }
    file.reset();
    syncFolder(folder.get());
    return {WriteStatus::Written, {}};
}

} // namespace settings::file_access
