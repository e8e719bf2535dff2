#include "settings/file_access.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace settings::file_access {

namespace fs = std::filesystem;

#ifdef _WIN32

EntryKind entryKind(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(fs::u8path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return EntryKind::Missing;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return EntryKind::Other;
    }
    if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
        return EntryKind::Hidden;
    }
    return EntryKind::OrdinaryFile;
}

ReadResult readBounded(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in) {
        result.error = EACCES;
        return result;
    }
    result.content.resize(maxBytes + 1);
    in.read(result.content.data(), static_cast<std::streamsize>(maxBytes + 1));
    result.content.resize(static_cast<std::size_t>(in.gcount()));
    result.status = result.content.size() > maxBytes ? ReadStatus::TooLarge : ReadStatus::Ok;
    return result;
}

WriteResult replaceAtomically(const std::string& path, const std::string& bytes) {
    const fs::path target = fs::u8path(path);
    fs::path temporary = target;
    temporary += L".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return {false, ENOSPC};
        }
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return {false, EACCES};
    }
    return {true, 0};
}

#else

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    // Closes now and reports the outcome: on some file systems close is where a failed
    // write shows.
    bool closeChecked() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Removes temporary files that earlier saves left behind when they were killed: ours are named
// after the settings file plus six characters and are locked while a save writes them.
void removeAbandonedTemporaries(const fs::path& folder, const std::string& prefix) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        FileDescriptor candidate(
            ::open(entry->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (candidate.get() < 0 || ::fstat(candidate.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size > 4096) {
            continue;
        }
        if (::flock(candidate.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(entry->path().c_str());
        }
    }
}

} // namespace

EntryKind entryKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Other;
    }
    return S_ISREG(info.st_mode) ? EntryKind::OrdinaryFile : EntryKind::Other;
}

ReadResult readBounded(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK keeps a pipe that replaced the file between the test and the open from
    // blocking the program.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        result.error = errno;
        return result;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::NotOrdinary;
        return result;
    }
    result.content.resize(maxBytes + 1);
    std::size_t filled = 0;
    while (filled < result.content.size()) {
        const ssize_t count =
            ::read(file.get(), result.content.data() + filled, result.content.size() - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = errno;
            result.content.clear();
            return result;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    result.content.resize(filled);
    result.status = filled > maxBytes ? ReadStatus::TooLarge : ReadStatus::Ok;
    return result;
}

WriteResult replaceAtomically(const std::string& path, const std::string& bytes) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".";
    removeAbandonedTemporaries(folder, prefix);
    std::string temporary = (folder / (prefix + "XXXXXX")).string();

    FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0) {
        return {false, errno};
    }
    // The lock tells a later save that this temporary file is still being written; it goes
    // with the process, so one left by a save that was killed can be recognised and removed.
    ::flock(file.get(), LOCK_EX);
    const auto fail = [&temporary](int error) {
        ::unlink(temporary.c_str());
        return WriteResult{false, error};
    };

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(file.get(), mode);

    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
        return fail(errno);
    }
    if (!file.closeChecked()) {
        return fail(errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(errno);
    }
    // Make the rename itself durable.
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return {true, 0};
}

#endif

} // namespace settings::file_access
