// The POSIX primitives of the file operations. Every call works relative to a descriptor of the
// file's folder, so that a path of any length works and a link is followed into the folder it
// leads to.
#include "settings/file_access_system.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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

Facts factsFrom(const struct stat& info) {
    Facts facts;
    facts.kind = S_ISREG(info.st_mode)   ? Kind::File
                 : S_ISDIR(info.st_mode) ? Kind::Folder
                                         : Kind::Other;
    facts.size = static_cast<std::uint64_t>(info.st_size);
    facts.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    facts.permissions = info.st_mode & 07777;
    facts.owner = info.st_uid;
    facts.group = info.st_gid;
    return facts;
}

// A path's folder and its last name ("." and "/" for a name alone and one at the root).
std::pair<std::string, std::string> split(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {".", std::string(path)};
    }
    return {std::string(slash == 0 ? "/" : path.substr(0, slash)),
            std::string(path.substr(slash + 1))};
}

// Opens a folder given relative to base (or absolute), however long its path is. On failure
// the handle is empty and errno tells why.
Handle openFolder(int base, std::string_view path) {
    if (path.size() < longestPiece) {
        return Handle(::openat(base, std::string(path).c_str(), folderFlags));
    }
    Handle current(::openat(base, path.front() == '/' ? "/" : ".", folderFlags));
    for (;;) {
        path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
        if (!current || path.empty()) {
            break;
        }
        std::size_t cut = path.size();
        if (cut >= longestPiece) {
            cut = path.rfind('/', longestPiece - 1);
            // One name longer than any the system allows: let it say so.
            cut = cut != std::string_view::npos ? cut : std::min(path.find('/'), path.size());
        }
        current =
            Handle(::openat(fd(current), std::string(path.substr(0, cut)).c_str(), folderFlags));
        path.remove_prefix(cut);
    }
    return current;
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
    const int number = errno;
    switch (number) {
    case EACCES:
    case EPERM:
        return {Failure::NoPermission, number};
    case ENOENT:
    case ENOTDIR:
        return {Failure::FolderMissing, number};
    case ENOSPC:
    case EDQUOT:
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
        return {Failure::NotSupported, number};
    default:
        return {Failure::Other, number};
    }
}

std::optional<Place> place(const std::string& path) {
    auto [folder, name] = split(path);
    Handle opened = openFolder(AT_FDCWD, folder);
    if (!opened) {
        return std::nullopt;
    }
    return Place{std::move(opened), std::move(folder), std::move(name)};
}

std::optional<Facts> resolve(Place& place) {
    // Each link's target is taken relative to the folder the link is in.
    for (int links = 0; links <= mostLinks; ++links) {
        if (place.name.empty() || place.name == "." || place.name == "..") {
            Facts folder;
            folder.kind = Kind::Folder;
            return folder;
        }
        struct stat info {};
        if (::fstatat(fd(place.folder), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT ? std::optional<Facts>(Facts{}) : std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            return factsFrom(info);
        }
        std::string target;
        if (!readLink(fd(place.folder), place.name, target)) {
            return std::nullopt;
        }
        auto [folder, name] = split(target);
        place.folder = openFolder(fd(place.folder), folder);
        if (!place.folder) {
            return std::nullopt;
        }
        place.name = std::move(name);
    }
    errno = ELOOP;
    return std::nullopt;
}

bool mayWrite(const Place& place) {
    return ::faccessat(fd(place.folder), place.name.c_str(), W_OK, AT_EACCESS) == 0;
}

bool mayCreate(const Place& place) {
    // Asked of the system for the real user, without writing anything: it also knows a
    // file system mounted read-only and the folder's access lists.
    return ::faccessat(fd(place.folder), ".", W_OK | X_OK, 0) == 0;
}

Handle open(const Place& place, bool write) {
    const auto openWith = [&place](int flags) {
        return Handle(::openat(fd(place.folder), place.name.c_str(), flags | fileFlags));
    };
    if (!write) {
        return openWith(O_RDONLY);
    }
    Handle file = openWith(O_RDWR | O_NOFOLLOW);
    return file || errno != EACCES ? std::move(file) : openWith(O_WRONLY | O_NOFOLLOW);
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
        if (count == 0) {
            break;
        }
        if (count < 0 && errno != EINTR) {
            return std::nullopt;
        }
        filled += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    return filled;
}

Created create(const Place& place, const std::string& name, bool private_, Handle& file) {
    // A new settings file gets the usual permissions (the umask and any default rights of the
    // folder apply); one that replaces a file starts private and takes over the old file's.
    file = Handle(::openat(fd(place.folder), name.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | fileFlags,
                           private_ ? 0600 : 0666));
    if (file) {
        return Created::Yes;
    }
    return errno == EEXIST ? Created::Exists : Created::Failed;
}

bool put(const Handle& file, std::string_view bytes) {
    if (::ftruncate(fd(file), 0) != 0) {
        return false;
    }
    for (off_t offset = 0; !bytes.empty();) {
        const ssize_t count = ::pwrite(fd(file), bytes.data(), bytes.size(), offset);
        if (count < 0 && errno != EINTR) {
            return false;
        }
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
            offset += count;
        }
    }
    return ::fsync(fd(file)) == 0;
}

bool takeOver(const Handle& file, const Facts* replaced) {
    if (!replaced) {
        return true;
    }
    // Keep the owner (when root saves a user's file) and the permissions of the file being
    // replaced. The owner goes first: changing it clears set-user-ID bits. A user's file that
    // became root's could no longer be written by its user, so an owner that cannot be handed
    // back fails the save and the old file stays. Where the owner already matches (root's own
    // file) there is nothing to hand back, and a file system that keeps no owners is not asked.
    struct stat made {};
    if (::geteuid() == 0 && (::fstat(fd(file), &made) != 0 ||
                             ((made.st_uid != replaced->owner || made.st_gid != replaced->group) &&
                              ::fchown(fd(file), replaced->owner, replaced->group) != 0))) {
        return false;
    }
    // The new file was made private: permissions that cannot be widened lose nothing.
    (void)::fchmod(fd(file), static_cast<mode_t>(replaced->permissions));
    return true;
}

bool rename(const Place& place, const std::string& name, const Handle&) {
    if (::renameat(fd(place.folder), name.c_str(), fd(place.folder), place.name.c_str()) != 0) {
        return false;
    }
    // Make the rename durable; a folder that cannot be opened for this is left to the system.
    const Handle listing(::openat(fd(place.folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing) {
        ::fsync(fd(listing));
    }
    return true;
}

void remove(const Place& place, const std::string& name, const Handle&) {
    ::unlinkat(fd(place.folder), name.c_str(), 0);
}

} // namespace settings::file_access::system
