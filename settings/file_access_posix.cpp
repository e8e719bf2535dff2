// The POSIX primitives of the file operations. Every call works relative to a descriptor of the
// file's folder, so that a path of any length works and a link is followed into the folder it
// leads to.
#include "settings/file_access_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings::file_access::system {

namespace {

// A folder opened only to work in it needs no permission to read its list of names.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// O_NONBLOCK keeps a pipe that stands where a file was looked at from blocking the program.
constexpr int fileFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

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

// A path's text: the folder's, a slash, the name's; either may be empty.
std::string joined(const std::string& folder, std::string_view name) {
    if (folder.empty() || name.empty()) {
        return folder + std::string(name);
    }
    return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

// Moves the place to the path, taken relative to the folder base (or absolute). The folders are
// opened one name at a time, since the system refuses a path longer than PATH_MAX in one call.
// false: errno tells why.
bool enter(Place& place, int base, std::string_view path) {
    // The name follows the last slash; npos + 1 is 0, for a name alone.
    const std::size_t name = path.rfind('/') + 1;
    std::string_view folders = path.substr(0, name);
    // The folder as text too, for messages: a relative path goes on from the folder before.
    std::string shown(folders.size() > 1 ? folders.substr(0, folders.size() - 1) : folders);
    if (!folders.starts_with('/')) {
        shown = joined(place.folderPath, shown);
    }
    place.folderPath = std::move(shown);
    Handle folder(::openat(base, folders.starts_with('/') ? "/" : ".", folderFlags));
    while (folder && !folders.empty()) {
        const std::size_t end = folders.find('/');
        if (end > 0) {
            folder = Handle(
                ::openat(fd(folder), std::string(folders.substr(0, end)).c_str(), folderFlags));
        }
        folders.remove_prefix(end + 1);
    }
    place.folder = std::move(folder);
    place.name = path.substr(name);
    return static_cast<bool>(place.folder);
}

} // namespace

std::string pathOf(const Place& place) {
    return joined(place.folderPath, place.name);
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

void close(std::intptr_t native) {
    const int saved = errno;
    ::close(static_cast<int>(native));
    errno = saved;
}

Error lastError() {
    static constexpr std::pair<int, Failure> failures[] = {
        {EACCES, Failure::NoPermission},
        {EPERM, Failure::NoPermission},
        {ENOENT, Failure::FolderMissing},
        {ENOTDIR, Failure::FolderMissing},
        {ENOSPC, Failure::DiskFull},
        {EDQUOT, Failure::DiskFull},
        {EROFS, Failure::WriteProtectedMedium},
        {ETXTBSY, Failure::InUse},
        {EBUSY, Failure::InUse},
        {EISDIR, Failure::FolderInPlace},
        {EIO, Failure::InputOutput},
        {ELOOP, Failure::LinkLoop},
        {ENOTSUP, Failure::NotSupported},
        {EEXIST, Failure::NameTaken},
    };
    return sortedError(failures, errno);
}

std::optional<Place> place(const std::string& path) {
    Place place;
    if (!enter(place, AT_FDCWD, path)) {
        return std::nullopt;
    }
    return place;
}

std::optional<Facts> look(Place& place) {
    if (place.name.empty() || place.name == "." || place.name == "..") {
        return Facts{Kind::Folder};
    }
    struct stat info {};
    if (::fstatat(fd(place.folder), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? std::optional<Facts>(Facts{}) : std::nullopt;
    }
    Facts facts = factsFrom(info);
    if (S_ISLNK(info.st_mode)) {
        facts.kind = Kind::Link;
    }
    return facts;
}

bool follow(Place& place) {
    // The link's target is taken relative to the folder the link is in.
    std::string target;
    return readLink(fd(place.folder), place.name, target) && enter(place, fd(place.folder), target);
}

std::optional<FolderFacts> folderFacts(const Place& place) {
    struct stat info {};
    if (::fstat(fd(place.folder), &info) != 0) {
        return std::nullopt;
    }
    return FolderFacts{info.st_uid, (info.st_mode & (S_IWGRP | S_IWOTH)) != 0,
                       (info.st_mode & S_ISVTX) != 0};
}

User user() {
    const uid_t id = ::geteuid();
    return {id, id == 0};
}

bool mayWrite(const Place& place) {
    return ::faccessat(fd(place.folder), place.name.c_str(), W_OK, AT_EACCESS) == 0;
}

bool mayCreate(const Place& place) {
    // Asked of the system without writing anything: it also knows a file system mounted
    // read-only and the folder's access lists.
    return ::faccessat(fd(place.folder), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

Handle open(const Place& place, Access access) {
    // O_NOFOLLOW: a link put at the name since it was looked at fails the open (ELOOP).
    const int flags[] = {O_RDONLY, O_RDWR, O_WRONLY};
    return Handle(::openat(fd(place.folder), place.name.c_str(),
                           flags[static_cast<int>(access)] | O_NOFOLLOW | fileFlags));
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

Handle create(const Place& place, const std::string& name, bool private_) {
    // A new settings file gets the usual permissions (the umask and any default rights of the
    // folder apply); one that replaces a file starts private and takes over the old file's.
    return Handle(::openat(fd(place.folder), name.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | fileFlags,
                           private_ ? 0600 : 0666));
}

bool put(const Handle& file, std::string_view bytes) {
    if (::ftruncate(fd(file), 0) != 0) {
        return false;
    }
    const auto write = [&file](const char* data, std::size_t size, std::size_t done) {
        ssize_t count = 0;
        do {
            count = ::pwrite(fd(file), data, size, static_cast<off_t>(done));
        } while (count < 0 && errno == EINTR);
        return count;
    };
    return writeAll(bytes, write, [] { errno = EIO; }) && ::fsync(fd(file)) == 0;
}

bool takeOver(const Handle& file, const Facts* replaced) {
    if (!replaced) {
        return true;
    }
    // Keep the owner and group (root's new file would be root's and root's group's, where the
    // file it replaces may be shared with a group) and the permissions of the file being
    // replaced. The owner goes first: changing it clears set-user-ID bits. A group that cannot
    // be handed back fails the save and the old file stays. Where both already match there is
    // nothing to hand back, and a file system that keeps no owners is not asked.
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

bool rename(const Place& place, const std::string& name) {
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

void remove(const Place& place, const std::string& name) {
    ::unlinkat(fd(place.folder), name.c_str(), 0);
}

} // namespace settings::file_access::system
