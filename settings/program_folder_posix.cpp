#include "settings/program_folder.h"

#include "settings/file_access_system.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace settings {

std::optional<std::string> folderOfLinkTarget(const char* link) {
    // The link's size is not known beforehand (the system reports 0 for /proc's links).
    std::string target;
    if (!file_access::system::readLink(AT_FDCWD, link, target) || !target.starts_with('/')) {
        return std::nullopt;
    }
    const std::size_t slash = target.rfind('/');
    return slash == 0 ? std::string("/") : target.substr(0, slash);
}

std::optional<std::string> programDirectory() {
    // The system's own link to the running program gives the folder's exact bytes; a
    // conversion to text could lose them or come back empty.
    return folderOfLinkTarget("/proc/self/exe");
}

std::optional<std::string> userDirectory(const char* configHome, const char* home) {
    const bool configured = configHome && configHome[0] == '/';
    const char* base = configured ? configHome : home;
    if (!base || base[0] != '/') {
        return std::nullopt;
    }
    std::string folder(base);
    if (folder.back() == '/') {
        folder.pop_back();
    }
    return folder + (configured ? "/harrwerk" : "/.config/harrwerk");
}

std::optional<file_access::Error> makeFolder(const std::string& folder) {
    // Private, as the XDG base directories ask of a configuration folder that is made.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        return std::nullopt;
    }
    const file_access::Error error = file_access::system::lastError();
    // Asked afterwards: the system tells that a name is taken before it looks at permissions.
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return std::nullopt;
        }
        return file_access::Error{file_access::Failure::FileInPlace, 0, folder};
    }
    return file_access::Error{error.failure, error.systemError, folder};
}

} // namespace settings
