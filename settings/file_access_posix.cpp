// The POSIX primitives of the file operations. Every call works relative to a descriptor of the
// file's folder, so that a path of any length works and a link is followed into the folder it
// leads to.
#include "settings/file_access_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings::file_access::system {

namespace {

#ifdef O_PATH
// A folder opened only to work in it needs no permission to read its list of names.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// O_NONBLOCK keeps a pipe that stands where a file was looked at from blocking the program.
constexpr int fileFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// The system refuses a path longer than PATH_MAX (4096 bytes on Linux) in one call; a longer
// folder path is opened in pieces of at most this length.
constexpr std::size_t longestPiece = 2048;

// Links followed in a row before the save gives up, as the system itself does.
constexpr int mostLinks = 40;

int fd(const Handle& handle) {
    return static_cast<int>(handle.get());
}

Handle adopt(int descriptor) {
    return Handle(descriptor);
}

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
    case ELOOP:
        return {Failure::LinkLoop, number};
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
        return {Failure::NotSupported, number};
    default:
        return {Failure::Other, number};
    }
}

Facts factsFrom(const struct stat& info) {
    Facts facts;
    facts.kind = S_ISREG(info.st_mode)   ? Kind::File
                 : S_ISDIR(info.st_mode) ? Kind::Folder
                                         : Kind::Other;
    facts.size = static_cast<std::uint64_t>(info.st_size);
    facts.links = static_cast<std::uint32_t>(info.st_nlink);
    facts.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    facts.ours = info.st_uid == ::geteuid();
    facts.link = S_ISLNK(info.st_mode);
    facts.permissions = info.st_mode & 07777;
    facts.owner = info.st_uid;
    facts.group = info.st_gid;
    return facts;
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
// the handle is empty and errno tells why.
Handle openFolder(int base, std::string_view path) {
    if (path.empty()) {
        path = ".";
    }
    if (path.size() < longestPiece) {
        return adopt(::openat(base, std::string(path).c_str(), folderFlags));
    }
    Handle current = adopt(::openat(base, path.front() == '/' ? "/" : ".", folderFlags));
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
        current =
            adopt(::openat(fd(current), std::string(path.substr(0, cut)).c_str(), folderFlags));
        path.remove_prefix(cut);
    }
    return current;
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace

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

void close(std::intptr_t native) {
    const int saved = errno;
    ::close(static_cast<int>(native));
    errno = saved;
}

Error lastError() {
    return errorFrom(errno);
}

std::optional<Place> place(const std::string& path) {
    SplitPath parts = split(path);
    Handle folder = openFolder(AT_FDCWD, parts.folder);
    if (!folder) {
        return std::nullopt;
    }
    return Place{std::move(folder), {}, std::move(parts.name)};
}

std::optional<Facts> look(const Place& place) {
    struct stat info {};
    if (::fstatat(fd(place.folder), place.name.c_str(), &info, 0) != 0) {
        if (errno == ENOENT) {
            return Facts{};
        }
        return std::nullopt;
    }
    return factsFrom(info);
}

Handle openToRead(const Place& place) {
    return adopt(::openat(fd(place.folder), place.name.c_str(), O_RDONLY | fileFlags));
}

std::optional<Facts> facts(const Handle& file) {
    struct stat info {};
    if (::fstat(fd(file), &info) != 0) {
        return std::nullopt;
    }
    return factsFrom(info);
}

std::optional<std::size_t> read(const Handle& file, char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t count =
            ::pread(fd(file), buffer + filled, size - filled, static_cast<off_t>(filled));
        if (count < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        filled += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    return filled;
}

bool findFileToReplace(Place& place, Facts& existing, Error& error) {
    // Follow links to the file they lead to: replacing the link itself would leave that file
    // stale. Each link's target is taken relative to the folder the link is in.
    for (int links = 0;; ++links) {
        if (place.name.empty() || place.name == "." || place.name == "..") {
            error = {Failure::FolderInPlace, EISDIR};
            return false;
        }
        struct stat info {};
        if (::fstatat(fd(place.folder), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                error = lastError();
                return false;
            }
            existing = Facts{};
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            existing = factsFrom(info);
            break;
        }
        std::string leadsTo;
        if (links == mostLinks) {
            error = errorFrom(ELOOP);
            return false;
        }
        if (!readLink(fd(place.folder), place.name, leadsTo)) {
            error = lastError();
            return false;
        }
        SplitPath next = split(leadsTo);
        place.folder = openFolder(fd(place.folder), next.folder);
        if (!place.folder) {
            error = lastError();
            return false;
        }
        place.name = std::move(next.name);
    }
    // A read-only file is refused for that reason, whoever may write it.
    if (existing.kind == Kind::File && !existing.readOnly &&
        ::faccessat(fd(place.folder), place.name.c_str(), W_OK, AT_EACCESS) != 0) {
        error = lastError();
        return false;
    }
    return true;
}

bool isEntry(const Place& place, const std::string& name, const Handle& file) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd(file), &opened) == 0 &&
           ::fstatat(fd(place.folder), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(opened, named);
}

// The lock tells a later save that the file is still being written; it goes with the process,
// so a file left by a save that was killed can be recognised.
Created createTemporary(const Place& place, const std::string& temporary, bool replacing,
                        Handle& file) {
    // A new settings file gets the usual permissions (the umask and any default rights of the
    // folder apply); a replacing one starts private and takes over the old file's.
    file = adopt(::openat(fd(place.folder), temporary.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | fileFlags,
                          replacing ? 0600 : 0666));
    if (!file) {
        return errno == EEXIST ? Created::Exists : Created::Failed;
    }
    // Between creating and locking, a save clearing the name may take the fresh file for one
    // that was left behind, and remove it: then this save starts anew.
    if (::flock(fd(file), LOCK_EX | LOCK_NB) != 0 || !isEntry(place, temporary, file)) {
        file.reset();
        return Created::Exists;
    }
    return Created::Yes;
}

Opened openTemporary(const Place& place, const std::string& temporary, Handle& file) {
    // Look before opening: whatever is not an ordinary file is somebody else's.
    struct stat info {};
    if (::fstatat(fd(place.folder), temporary.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? Opened::Vanished : Opened::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        return Opened::Foreign;
    }
    file = adopt(::openat(fd(place.folder), temporary.c_str(), O_RDONLY | O_NOFOLLOW | fileFlags));
    if (!file) {
        switch (errno) {
        case ENOENT:
            return Opened::Vanished;
        case ELOOP: // replaced by a link since the look
        case EACCES:
        case EPERM:
            return Opened::Foreign;
        default:
            return Opened::Failed;
        }
    }
    if (::flock(fd(file), LOCK_EX | LOCK_NB) != 0) {
        file.reset();
        return errno == EWOULDBLOCK ? Opened::Busy : Opened::Failed;
    }
    return Opened::Yes;
}

bool removeTemporary(const Place& place, const std::string& temporary, const Handle& file) {
    // The file stays locked until its name is gone, so no other save can take it meanwhile.
    if (!isEntry(place, temporary, file)) {
        return true;
    }
    return ::unlinkat(fd(place.folder), temporary.c_str(), 0) == 0;
}

void takeOver(const Handle& file, const Facts* replaced) {
    if (!replaced) {
        return;
    }
    // Keep the owner (when root saves a user's file) and the permissions of the file being
    // replaced. The owner goes first: changing it clears set-user-ID bits.
    if (::geteuid() == 0) {
        (void)::fchown(fd(file), replaced->owner, replaced->group);
    }
    (void)::fchmod(fd(file), static_cast<mode_t>(replaced->permissions));
}

bool put(const Handle& file, std::string_view bytes) {
    if (::ftruncate(fd(file), 0) != 0) {
        return false;
    }
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t count = ::pwrite(fd(file), bytes.data(), bytes.size(), offset);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
        offset += count;
    }
    return ::fsync(fd(file)) == 0;
}

bool replace(const Place& place, const std::string& temporary, const Handle&, bool) {
    if (::renameat(fd(place.folder), temporary.c_str(), fd(place.folder), place.name.c_str()) !=
        0) {
        return false;
    }
    // Make the rename durable; a folder that cannot be opened for this is left to the system.
    const Handle listing =
        adopt(::openat(fd(place.folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing) {
        ::fsync(fd(listing));
    }
    return true;
}

Handle openInPlace(const Place& place, bool& canRestore) {
    const int flags = O_NOFOLLOW | fileFlags;
    canRestore = true;
    Handle file = adopt(::openat(fd(place.folder), place.name.c_str(), O_RDWR | flags));
    if (!file && errno == EACCES) {
        canRestore = false;
        file = adopt(::openat(fd(place.folder), place.name.c_str(), O_WRONLY | flags));
    }
    return file;
}

} // namespace settings::file_access::system
