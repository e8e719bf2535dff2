#include "settings/program_folder.h"

#include <unistd.h>

namespace settings {

std::optional<std::string> folderOfLinkTarget(const char* link) {
    // The link's size is not known beforehand (the system reports 0 for /proc's links), and a
    // target that fills the buffer may have been cut short: grow until it fits.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link, target.data(), target.size());
        if (length < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        if (target.size() >= (std::size_t{1} << 20)) {
            return std::nullopt;
        }
        target.resize(target.size() * 2);
    }
    const std::size_t slash = target.rfind('/');
    if (target.empty() || target.front() != '/' || slash == std::string::npos) {
        return std::nullopt;
    }
    return slash == 0 ? std::string("/") : target.substr(0, slash);
}

std::optional<std::string> programDirectory() {
    // The system's own link to the running program gives the folder's exact bytes; a
    // conversion to text could lose them or come back empty.
    return folderOfLinkTarget("/proc/self/exe");
}

} // namespace settings
